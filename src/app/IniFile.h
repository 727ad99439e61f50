#pragma once
// The program's INI files (Keyburn.ini), in the subset that QSettings writes on Linux,
// so that files written by earlier versions read the same:
//
//   [station]
//   advance_serial=false
//   journal=true
//
// Sections in brackets, one `key=value` a line, LF line ends, a blank line between
// sections, sections and keys in alphabetical order. The reader is general: any
// section, any key, in any order; it knows nothing of what the keys mean.
//
// Reading: a line is split at LF (a CR before it, as a Windows editor writes, is
// dropped); blanks and tabs around a section name, a key and a value are dropped;
// blank lines and lines starting with ';' or '#' are skipped. Any other line that is
// neither "[section]" nor "key=value" with a key is not taken, and its number is kept.
// Values are taken as they stand: no quotes, escapes or comments after them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kb::app {

struct IniEntry {
  std::string section;  // empty for a key before the first section
  std::string key;
  std::string value;
  std::size_t line = 0;  // 1-based line of the file; 0 for an entry to be written

  friend bool operator==(const IniEntry&, const IniEntry&) = default;
};

struct IniFile {
  std::vector<IniEntry> entries;      // in the order of the file
  std::vector<std::size_t> badLines;  // lines that were not taken

  // The entry of `key` in `section`; when the file gives it twice, the last one.
  // nullptr when there is none.
  [[nodiscard]] const IniEntry* Find(std::string_view section, std::string_view key) const;
};

[[nodiscard]] IniFile ParseIni(std::string_view text);

// The file QSettings would write for these entries: sections in alphabetical order,
// each "[section]" line followed by its keys in alphabetical order as "key=value"
// lines, a blank line between sections, LF line ends. Every entry must have a
// section; sections, keys and values hold no line end, keys and sections no '=' or
// bracket.
[[nodiscard]] std::string WriteIni(std::vector<IniEntry> entries);

}  // namespace kb::app
