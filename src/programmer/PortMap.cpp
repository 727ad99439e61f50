#include "programmer/PortMap.h"

#include <optional>

#include "programmer/PortNames.h"
#include "store/AtomicFile.h"

namespace kb::programmer {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Far above any real map (sixteen ports, a path each); a larger file is not a port map
// and is never read whole.
constexpr std::size_t kMaxPortMapBytes = std::size_t{64} * 1024;

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Why the line cannot be used, or nothing when it gives port -> path.
std::optional<PortMapProblem> ParseLine(std::string_view line, int& port, std::string& path) {
  const auto blank = line.find_first_of(kBlanks);
  const std::string_view name = line.substr(0, blank);
  const auto parsed = ParsePortName(name);
  if (!parsed) return PortMapProblem::NotAPortName;
  // The line is trimmed: after a blank there is always a device.
  if (blank == std::string_view::npos) return PortMapProblem::NoDevice;
  const std::string_view device = Trimmed(line.substr(blank));
  if (device.front() != '/') return PortMapProblem::NotAbsolute;
  port = *parsed;
  path = std::string(device);
  return std::nullopt;
}

}  // namespace

PortMapFile ParsePortMap(std::string_view text) {
  PortMapFile file;
  // Editors on Windows may start a UTF-8 file with a byte order mark.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    int port = 0;
    std::string path;
    std::optional<PortMapProblem> problem = ParseLine(content, port, path);
    if (!problem && file.devices.contains(port)) problem = PortMapProblem::GivenTwice;
    if (problem) {
      file.ignored.push_back({number, std::string(line), *problem, port});
      continue;
    }
    file.devices.emplace(port, std::move(path));
  }
  return file;
}

PortMapFile ReadPortMapFile(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / kPortMapFileName;
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return {};
  PortMapFile failed;
  if (error) {
    failed.readError = PortMapReadError::Unreadable;
    failed.systemReason = error.message();
    return failed;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    failed.readError = PortMapReadError::NotAFile;
    return failed;
  }
  const store::ReadResult read = store::ReadFileUpTo(path, kMaxPortMapBytes);
  switch (read.status) {
    case store::ReadStatus::Read: return ParsePortMap(read.bytes);
    case store::ReadStatus::Missing: return {};
    case store::ReadStatus::Unreadable: failed.readError = PortMapReadError::Unreadable; break;
    case store::ReadStatus::TooLarge: failed.readError = PortMapReadError::TooLarge; break;
    case store::ReadStatus::NotAFile: failed.readError = PortMapReadError::NotAFile; break;
  }
  return failed;
}

}  // namespace kb::programmer
