#include "store/WorkfileName.h"

#include <array>
#include <optional>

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

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDeviceName(std::string_view name) {
  std::string base(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = Upper(c);
  static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN",    "AUX",
                                                               "NUL", "CONIN$", "CONOUT$"};
  for (const auto device : kDevices)
    if (base == device) return true;
  const bool numbered = base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT"));
  return numbered && base[3] >= '1' && base[3] <= '9';
}

// The lower-case Windows-1250 byte of a letter, or the byte itself.
unsigned char LowerCp1250(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 0x20);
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

std::string CutWorkfileName(std::string_view name, std::size_t count) {
  std::size_t characters = 0;
  std::size_t end = 0;
  while (end < name.size()) {
    if (!IsContinuationByte(name[end]) && characters++ == count) break;
    ++end;
  }
  return std::string(name.substr(0, end));
}

bool IsSafeWorkfileName(std::string_view name) {
  if (name.find_first_of("/\\:") != std::string_view::npos) return false;
  if (name.find("..") != std::string_view::npos) return false;
  return !HoldsControlCharacter(name) && !IsDeviceName(name);
}

std::filesystem::path WorkfilePath(const std::filesystem::path& dir, std::string_view name,
                                   std::string_view extension) {
  return DiskPath(dir, Utf8ToCp1250(name) + std::string(extension));
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const auto foldedA = FoldedName(a);
  const auto foldedB = FoldedName(b);
  return foldedA && foldedB && *foldedA == *foldedB;
}

}  // namespace kb::store
