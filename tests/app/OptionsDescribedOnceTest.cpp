// The options and the files are described once, in the command line's tables; the
// manual page and the operator's manual say the same and are checked against them here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace kb::app {
namespace {

std::string ReadSource(const char* relative) {
  std::ifstream in(std::filesystem::path(KEYBURN_SOURCE_DIR) / relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A manual page line as it reads: the font macros' arguments run together (".IR Name
// .kbw" is "Name.kbw"), escapes undone. Other requests read as nothing.
std::string Rendered(const std::string& line) {
  std::string text = line;
  if (line.starts_with('.')) {
    const std::size_t space = line.find(' ');
    const std::string macro = line.substr(1, space == std::string::npos ? space : space - 1);
    const std::vector<std::string> fonts{"B", "I", "BR", "RB", "IR", "RI", "BI", "IB"};
    if (std::ranges::find(fonts, macro) == fonts.end() || space == std::string::npos) return {};
    text.clear();
    bool quoted = false;
    for (const char c : line.substr(space + 1)) {
      if (c == '"')
        quoted = !quoted;
      else if (c != ' ' || quoted)
        text += c;
    }
  }
  ReplaceAll(text, "\\-", "-");
  for (const char* font : {"\\fI", "\\fR", "\\fB", "\\fP"}) ReplaceAll(text, font, "");
  return text;
}

// The manual page's section `name`, line by line, each with whether it is a .TP tag.
struct ManLine {
  std::string text;
  bool tag = false;
};
std::vector<ManLine> ManSection(const std::string& name) {
  std::vector<ManLine> section;
  bool inside = false;
  bool nextIsTag = false;
  for (const std::string& line : Lines(ReadSource("packaging/keyburn.1.in"))) {
    if (line.starts_with(".SH ")) {
      inside = line == ".SH " + name;
      continue;
    }
    if (!inside) continue;
    if (line == ".TP") {
      nextIsTag = true;
      continue;
    }
    section.push_back({Rendered(line), nextIsTag});
    nextIsTag = false;
  }
  return section;
}

std::string Lowered(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Whether a tag ("-h, --help", "--workdir dir", "--simulate[=COMn]") names the option and
// its value exactly; spaces and the value's case aside.
bool TagNames(std::string tag, const OptionDescription& option) {
  std::erase(tag, ' ');
  const std::string longName = "--" + std::string(option.name);
  const std::string names =
      option.shortName != 0 ? std::string("-") + option.shortName + "," + longName : longName;
  if (!tag.starts_with(names)) return false;
  const std::string value(option.valueName);
  const std::string expected = value.empty()          ? ""
                               : option.valueOptional ? "[=" + value + "]"
                                                      : value;
  return Lowered(tag.substr(names.size())) == Lowered(expected);
}

TEST(OptionsDescribedOnce, TheManualPageNamesEveryOptionInOrderWithItsValue) {
  std::vector<std::string> tags;
  for (const ManLine& line : ManSection("OPTIONS"))
    if (line.tag) tags.push_back(line.text);
  const auto options = Options();
  ASSERT_EQ(tags.size(), options.size());
  for (std::size_t i = 0; i < options.size(); ++i)
    EXPECT_TRUE(TagNames(tags[i], options[i])) << tags[i] << " for --" << options[i].name;
}

TEST(OptionsDescribedOnce, TheManualsTableNamesEveryOptionInOrderWithItsValue) {
  std::vector<std::string> cells;
  bool inTable = false;
  for (const std::string& line : Lines(ReadSource("docs/manual/command-line.md"))) {
    if (line == "| Option | Meaning |")
      inTable = true;
    else if (inTable && !line.starts_with('|'))
      break;
    else if (inTable && !line.starts_with("|---")) {
      std::string cell = line.substr(2, line.find(" |", 2) - 2);  // "`-h`, `--help`"
      std::erase(cell, '`');
      cells.push_back(cell);
    }
  }
  const auto options = Options();
  ASSERT_EQ(cells.size(), options.size());
  for (std::size_t i = 0; i < options.size(); ++i)
    EXPECT_TRUE(TagNames(cells[i], options[i])) << cells[i] << " for --" << options[i].name;
}

TEST(OptionsDescribedOnce, TheManualPageNamesEveryFileKeptInTheWorkingDirectory) {
  std::string files;
  for (const ManLine& line : ManSection("FILES")) files += line.text + '\n';
  for (const KeptFileGroup& group : KeptFiles())
    for (std::string_view name : group.names) {
      // "*.kbw" is any workfile: the page names it "Name.kbw".
      const std::string_view named = name.starts_with('*') ? name.substr(1) : name;
      EXPECT_NE(files.find(named), std::string::npos) << name;
    }
}

// The operator's manual names every file the usage says Keyburn keeps.
TEST(OptionsDescribedOnce, TheManualNamesEveryFileKeptInTheWorkingDirectory) {
  const std::string chapter = ReadSource("docs/manual/files.md");
  ASSERT_FALSE(chapter.empty());
  for (const KeptFileGroup& group : KeptFiles())
    for (std::string_view name : group.names)
      EXPECT_NE(chapter.find("`" + std::string(name) + "`"), std::string::npos) << name;
}

}  // namespace
}  // namespace kb::app
