/*
 * Decides whether a UTF-8 name can serve as a workfile name, compares and cuts such names, and
 * builds the path of a workfile's file. CheckWorkfileName applies its tests in a fixed order and
 * reports the first one that fails. Both that check and the case-blind comparison convert the name
 * to Windows-1250 and back, and a name that does not come back unchanged holds a character the
 * code page lacks. No state is kept, but outside Windows WorkfilePath looks at the disk, so its
 * answer depends on which files exist.
 */
#include "store/WorkfileName.h"

#include <array>
#include <optional>
#include <system_error>

#include "store/Cp1250.h"
#include "store/DiskName.h"

namespace kb::store {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool HoldsControlCharacter(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b < 0x20 || b == 0x7F) return true;
    // U+0080..U+009F are C2 80..C2 9F in UTF-8.
    if (b == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F &&
        IsContinuationByte(name[i + 1]))
      return true;
  }
  return false;
}

// Counts the bytes that begin a character: "Łódź" is 7 bytes but 4 characters.
std::size_t CharacterCount(std::string_view name) {
  std::size_t count = 0;
  for (const char c : name)
    if (!IsContinuationByte(c)) ++count;
  return count;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// Compares the whole name, which suffices after CheckWorkfileName has refused dots and outer
// blanks. COM and LPT count only with one digit 1 to 9, so "COM10" passes.
bool IsDeviceName(std::string_view name) {
  const std::string base = Upper(name);
  static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
  for (const auto device : kDevices)
    if (base == device) return true;
  const bool numbered = base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT"));
  return numbered && base[3] >= '1' && base[3] <= '9';
}

// Base names of the settings files; a workfile of such a name would write its backup
// over one of them (or have it overwritten), ignoring letter case as Windows does.
bool IsSettingsFileName(std::string_view name) {
  const std::string upper = Upper(name);
  return upper == "HCSSTART" || upper == "SETTINGS";
}

// The lower-case Windows-1250 byte of a letter, or the byte itself.
unsigned char LowerCp1250(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 0x20);
  // D7 is the multiplication sign; adding 20 hex would turn it into the division sign F7.
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 0x20);
  switch (b) {
    case 0x8A:
    case 0x8C:
    case 0x8D:
    case 0x8E:
    case 0x8F:  // Š Ś Ť Ž Ź
      return static_cast<unsigned char>(b + 0x10);
    case 0xA3: return 0xB3;  // Ł
    case 0xA5: return 0xB9;  // Ą
    case 0xAA: return 0xBA;  // Ş
    case 0xAF: return 0xBF;  // Ż
    case 0xBC: return 0xBE;  // Ľ
    default: return b;
  }
}

// The name in lower-case Windows-1250 bytes; nullopt when it holds a character that
// Windows-1250 lacks.
std::optional<std::string> FoldedName(std::string_view name) {
  std::string bytes = Utf8ToCp1250(name);
  if (Cp1250ToUtf8(bytes) != name) return std::nullopt;
  for (char& c : bytes) c = static_cast<char>(LowerCp1250(static_cast<unsigned char>(c)));
  return bytes;
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const auto foldedA = FoldedName(a);
  const auto foldedB = FoldedName(b);
  // Both folds must exist, so a name outside the code page matches only through the exact
  // comparison above.
  return foldedA && foldedB && *foldedA == *foldedB;
}

std::string CutWorkfileName(std::string_view name, std::size_t count) {
  std::size_t characters = 0;
  std::size_t end = 0;
  while (end < name.size()) {
    // Stops at the first byte of character count + 1, so the last kept character stays complete:
    // with count 2, "Łód" is cut at byte 4, after "Łó".
    if (!IsContinuationByte(name[end]) && characters++ == count) break;
    ++end;
  }
  return std::string(name.substr(0, end));
}

NameProblem CheckWorkfileName(std::string_view name) {
  if (name.empty()) return NameProblem::Empty;
  if (name.find_first_of("<>:\"/\\|?*.") != std::string_view::npos || HoldsControlCharacter(name))
    return NameProblem::ForbiddenCharacter;
  // Comes before the length test, so a name that is both too long and outside the code page is
  // reported as NotInCodePage.
  if (Cp1250ToUtf8(Utf8ToCp1250(name)) != name) return NameProblem::NotInCodePage;
  if (CharacterCount(name) > kWorkfileNameLength) return NameProblem::TooLong;
  if (name.front() == ' ' || name.back() == ' ') return NameProblem::OuterBlank;
  if (name.front() == '-') return NameProblem::LeadingDash;
  if (IsSettingsFileName(name)) return NameProblem::SettingsFile;
  if (IsDeviceName(name)) return NameProblem::DeviceName;
  return NameProblem::None;
}

#if defined(_WIN32)

std::filesystem::path WorkfilePath(const std::filesystem::path& dir, std::string_view name,
                                   std::string_view extension) {
  return DiskPath(dir, Utf8ToCp1250(name) + std::string(extension));
}

#else

std::filesystem::path WorkfilePath(const std::filesystem::path& dir, std::string_view name,
                                   std::string_view extension) {
  std::filesystem::path utf8 = dir / (std::string(name) + std::string(extension));
  const std::string legacyName = Utf8ToCp1250(name) + std::string(extension);
  // A plain ASCII name has the same bytes in both encodings, so the disk need not be asked.
  if (legacyName == utf8.filename().string()) return utf8;
  std::error_code error;
  if (std::filesystem::exists(utf8, error)) return utf8;
  const std::filesystem::path legacy = DiskPath(dir, legacyName);
  // The Windows-1250 spelling is used only when that file exists and the UTF-8 one does not; a new
  // file gets the UTF-8 name.
  return std::filesystem::exists(legacy, error) ? legacy : utf8;
}

#endif

}  // namespace kb::store
