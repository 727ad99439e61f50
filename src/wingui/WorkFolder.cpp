#include "wingui/WorkFolder.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <string_view>

#include "store/WorkfileName.h"
#include "wingui/Wide.h"

namespace kb::wingui {
namespace {

constexpr std::wstring_view kExampleKeys = L"HcsKeys.example.txt";

}  // namespace

std::optional<std::filesystem::path> DocumentsFolder() {
  PWSTR documents = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &documents))) {
    CoTaskMemFree(documents);
    return std::nullopt;
  }
  std::filesystem::path folder(documents);
  CoTaskMemFree(documents);
  return folder;
}

std::filesystem::path ProfileFolder() {
  PWSTR profile = nullptr;
  std::filesystem::path folder;
  // On failure the folder stays empty, so callers get an empty path.
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &profile))) folder = profile;
  CoTaskMemFree(profile);
  return folder;
}

namespace {

// The Windows error that the C library's error number stands for. The standard library
// reports many failures of the file system by their C error numbers, whose texts are
// POSIX's ("No such file or directory"); the operator should read Windows' own.
DWORD WindowsErrorOf(const std::error_code& error) {
  if (error.category() == std::system_category()) return static_cast<DWORD>(error.value());
  if (error.category() != std::generic_category()) return 0;
  switch (static_cast<std::errc>(error.value())) {
    case std::errc::no_such_file_or_directory:
    case std::errc::not_a_directory: return ERROR_PATH_NOT_FOUND;
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted: return ERROR_ACCESS_DENIED;
    case std::errc::file_exists: return ERROR_ALREADY_EXISTS;
    case std::errc::no_space_on_device: return ERROR_DISK_FULL;
    case std::errc::read_only_file_system: return ERROR_WRITE_PROTECT;
    case std::errc::filename_too_long: return ERROR_FILENAME_EXCED_RANGE;
    case std::errc::device_or_resource_busy: return ERROR_SHARING_VIOLATION;
    case std::errc::invalid_argument: return ERROR_INVALID_NAME;
    case std::errc::no_such_device: return ERROR_NOT_READY;
    case std::errc::io_error: return ERROR_GEN_FAILURE;
    default: return 0;
  }
}

}  // namespace

std::string SystemMessage(const std::error_code& error) {
  const DWORD code = WindowsErrorOf(error);
  if (code == 0) return error.message();
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::wstring message(text, length);
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L'.' || message.back() == L' '))
    message.pop_back();
  return message.empty() ? error.message() : Utf8(message);
}

std::size_t LongestPathIn(const std::filesystem::path& dir) {
  // The names Keyburn writes: settings, keys, port map, station options, journal,
  // and a workfile's main file, backup, lock and temporary file at the longest name.
  const std::size_t longestName =
      std::max({std::wstring_view(L"Journal-2026-12.csv").size() + 4,  // with a temporary suffix
                std::wstring_view(L"Settings.txt.tmp").size(),
                store::kWorkfileNameLength + std::wstring_view(L".kbw.tmp").size()});
  return (dir / L"").native().size() + longestName;
}

std::string PathTooLong(const std::filesystem::path& dir) {
  const std::size_t longest = LongestPathIn(dir);
  // MAX_PATH (260) includes the terminating null, so 259 characters pass and 260 are refused.
  if (longest < MAX_PATH) return {};
  return "keyburn: the folder's path is too long for Windows: with the names of Keyburn's "
         "files it reaches " +
         std::to_string(longest) + " characters, " + std::to_string(MAX_PATH - 1) +
         " are allowed (" + Utf8(dir.native()) + "). Choose a shorter folder with --workdir.";
}

void PlaceExampleKeys(const std::filesystem::path& programFolder,
                      const std::filesystem::path& dir) {
  // Taking the error code keeps copy_file from throwing; a failed copy must not stop the start.
  std::error_code ignored;
  std::filesystem::copy_file(programFolder / kExampleKeys, dir / kExampleKeys,
                             std::filesystem::copy_options::skip_existing, ignored);
}

WindowsPlatform::WindowsPlatform(const Console& console, std::filesystem::path programFolder)
    : console_(console),
      programFolder_(std::move(programFolder)),
      errorLines_(console),
      errors_(&errorLines_) {}

WindowsPlatform::~WindowsPlatform() { errors_.flush(); }

std::optional<std::filesystem::path> WindowsPlatform::DocumentsFolder() const {
  return wingui::DocumentsFolder();
}

std::error_code WindowsPlatform::Out(std::string_view bytes) {
  // An export's or a report's bytes, whose format decides its line ends.
  console_.OutBytes(bytes);
  return {};
}

int WindowsPlatform::LineBuffer::sync() {
  console_.Err(str());
  str({});
  return 0;
}

}  // namespace kb::wingui
