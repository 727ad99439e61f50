#include "card/DefaultKeys.h"

#include <iterator>

namespace kb::card {

namespace {

constexpr std::size_t kKeyDigits = 16;
constexpr int kKeysPerList = ManufacturerKeyTable::kEntries;
constexpr int kKeyCount = 2 * kKeysPerList;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Why a key line is not a key, or an empty string when it is one.
std::string KeyLineFault(std::string_view key) {
  const std::string expected = "expected 16 upper-case hexadecimal digits";
  if (key.size() != kKeyDigits)
    return expected + ", found " + std::to_string(key.size()) + " characters";
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (IsUpperHexDigit(key[i])) continue;
    const char c = key[i];
    const bool lowerHex = c >= 'a' && c <= 'f';
    return expected + ", character " + std::to_string(i + 1) +
           (lowerHex ? " is lower-case" : " is not a hexadecimal digit");
  }
  return {};
}

DefaultKeysResult Failure(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

DefaultKeysResult ParseDefaultKeys(std::string_view content, std::string_view fileName) {
  if (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());

  ManufacturerKeyTable table;
  int keys = 0;
  int lineNumber = 0;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    const std::string_view raw = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    ++lineNumber;

    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;

    const std::string where = std::string(fileName) + " line " + std::to_string(lineNumber) + ": ";
    if (keys == kKeyCount)
      return Failure(where + "more than ten keys (five for Key1, then five for Key2)");
    if (const std::string fault = KeyLineFault(line); !fault.empty()) return Failure(where + fault);

    const KeyList list = keys < kKeysPerList ? KeyList::Key1 : KeyList::Key2;
    table.Entry(list, keys % kKeysPerList) = std::string(line);
    ++keys;
  }
  if (keys != kKeyCount) {
    return Failure(std::string(fileName) + ": " + std::to_string(keys) +
                   " keys found, ten expected (five for Key1, then five for Key2)");
  }
  return {table, {}};
}

}  // namespace kb::card
