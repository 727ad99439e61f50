#include "app/IniFile.h"

#include <algorithm>
#include <tuple>

namespace kb::app {
namespace {

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

const IniEntry* IniFile::Find(std::string_view section, std::string_view key) const {
  const auto last = std::find_if(entries.rbegin(), entries.rend(), [&](const IniEntry& entry) {
    return entry.section == section && entry.key == key;
  });
  return last == entries.rend() ? nullptr : &*last;
}

IniFile ParseIni(std::string_view text) {
  // A byte order mark, as some Windows editors put first.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  IniFile file;
  std::string section;
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') {
        file.badLines.push_back(number);
        continue;
      }
      section = Trimmed(line.substr(1, line.size() - 2));
      continue;
    }
    const std::size_t equals = line.find('=');
    const std::string_view key =
        equals == std::string_view::npos ? std::string_view{} : Trimmed(line.substr(0, equals));
    if (key.empty()) {
      file.badLines.push_back(number);
      continue;
    }
    file.entries.push_back(
        {section, std::string(key), std::string(Trimmed(line.substr(equals + 1))), number});
  }
  return file;
}

std::string WriteIni(std::vector<IniEntry> entries) {
  std::sort(entries.begin(), entries.end(), [](const IniEntry& a, const IniEntry& b) {
    return std::tie(a.section, a.key) < std::tie(b.section, b.key);
  });
  std::string out;
  const std::string* section = nullptr;
  for (const IniEntry& entry : entries) {
    if (section == nullptr || *section != entry.section) {
      if (section != nullptr) out += '\n';
      out.append("[").append(entry.section).append("]\n");
      section = &entry.section;
    }
    out.append(entry.key).append("=").append(entry.value).append("\n");
  }
  return out;
}

}  // namespace kb::app
