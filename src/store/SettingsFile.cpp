#include "store/SettingsFile.h"

#include <algorithm>

#include "card/WordText.h"
#include "store/Cp1250.h"
#include "store/WorkfileName.h"

namespace kb::store {
namespace {

constexpr std::size_t kChoicesOffset = 30;
constexpr std::size_t kSpareOffset = 39;
constexpr std::size_t kWordsOffset = 40;
constexpr char kPastEnd = '\x1A';
constexpr std::string_view kLineEnd = "\r\n";

// Walks through the bytes of a start file the way the reading algorithm asks.
class StartFileReader {
 public:
  explicit StartFileReader(std::string_view bytes) : bytes_(bytes) {}

  char NextChar() { return pos_ < bytes_.size() ? bytes_[pos_++] : kPastEnd; }

  // Just past the next line end: a CR and the LF after it, if there is one, or an LF
  // alone (a file saved by an editor that writes LF line ends).
  void SkipPastLineEnd() {
    while (pos_ < bytes_.size() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  }

  [[nodiscard]] bool AtEnd() const { return pos_ >= bytes_.size(); }

  // The next line without its end (CR LF, CR or LF); empty past the end.
  std::string_view NextLine() {
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') ++pos_;
    const std::string_view line = bytes_.substr(start, pos_ - start);
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    return line;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// A choice character of the record: accepted "0".."last", any other character stands
// for the replacement item.
struct ChoiceRule {
  char last;
  int replacement;
};

// Characters 30..38 in order: language, port, Key1 source and method, Key2 source and
// method, entry mode, and the two ticks ("1" ticks, anything else leaves the box clear).
constexpr std::array<ChoiceRule, kSettingsChoiceCount> kChoiceRules{{
    {'2', 2},  // an unacceptable language is German, not the default English
    {'7', 0},
    {'4', 0},
    {'4', 1},  // User1 (5) is saved but comes back as Simple
    {'4', 0},
    {'3', 0},  // an unacceptable Key2 method is Zero Key, not the default Simple
    {'2', 1},
    {'1', 0},
    {'1', 0},
}};

bool Accepted(std::size_t choice, char c) { return c >= '0' && c <= kChoiceRules[choice].last; }

// The item index that choice character `c` stands for.
int Choice(std::size_t choice, char c) {
  return Accepted(choice, c) ? c - '0' : kChoiceRules[choice].replacement;
}

char WordChar(char c) {
  const bool accepted = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == 'X';
  return accepted ? c : '0';
}

char IndexChar(int index) { return index >= 0 && index <= 15 ? card::HexDigitChar(index) : '0'; }

std::string_view RecordPart(const SettingsRecord& record, std::size_t offset, std::size_t size) {
  return {record.data() + offset, size};
}

}  // namespace

SettingsRecord BuiltInSettingsRecord() {
  constexpr std::string_view kChoicesAndWords = "010101100 001X00000000000X0000000000000000";
  static_assert(kBuiltInHeader.size() + kChoicesAndWords.size() == kSettingsRecordSize);
  SettingsRecord record{};
  std::copy(kBuiltInHeader.begin(), kBuiltInHeader.end(), record.begin());
  std::copy(kChoicesAndWords.begin(), kChoicesAndWords.end(), record.begin() + kSettingsHeaderSize);
  return record;
}

SettingsFileContent ReadStartFile(std::string_view bytes) {
  StartFileReader reader(bytes);
  SettingsFileContent content;
  for (std::size_t i = 0; i < kChoicesOffset; ++i) content.record[i] = reader.NextChar();
  reader.SkipPastLineEnd();
  for (std::size_t i = kChoicesOffset; i < kSettingsRecordSize; ++i)
    content.record[i] = reader.NextChar();
  reader.SkipPastLineEnd();
  for (auto& name : content.key1Names) name = Cp1250ToUtf8(reader.NextLine());
  for (auto& name : content.key2Names) name = Cp1250ToUtf8(reader.NextLine());
  content.workfileName = CutWorkfileName(Cp1250ToUtf8(reader.NextLine()));
  return content;
}

std::size_t CountLines(std::string_view bytes) {
  StartFileReader reader(bytes);
  std::size_t lines = 0;
  for (; !reader.AtEnd(); ++lines) reader.SkipPastLineEnd();
  return lines;
}

namespace {

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// Whether `c` may stand at position `i` of line 2: a digit for a choice (one outside
// its list takes the replacement value), anything for the spare, and a word character
// or a blank in a word.
bool FormOfLine2(std::size_t i, char c) {
  if (i < kSettingsChoiceCount) return c >= '0' && c <= '9';
  if (i == kSpareOffset - kChoicesOffset) return true;
  return WordChar(c) == c || c == ' ';
}

}  // namespace

StartFileCheck CheckStartFile(std::string_view bytes) {
  using Fault = StartFileFault;
  StartFileReader reader(bytes);
  const auto failed = [](Fault fault, std::size_t line, std::size_t column = 0) {
    return StartFileCheck{fault, line, column};
  };
  for (std::size_t number = 1; number <= kSettingsFileLines; ++number) {
    if (reader.AtEnd()) return failed(Fault::Cut, number - 1);
    const std::string_view line = reader.NextLine();
    if (number == 1 && line.size() != kSettingsHeaderSize) return failed(Fault::Header, 1);
    if (number == 2) {
      if (line.size() != kSettingsRecordSize - kChoicesOffset)
        return failed(Fault::RecordLength, 2);
      for (std::size_t i = 0; i < line.size(); ++i)
        if (!FormOfLine2(i, line[i])) return failed(Fault::RecordCharacter, 2, i + 1);
    }
    if (number >= 3 && number < kSettingsFileLines && HasControlCharacter(line))
      return failed(Fault::SourceName, number);
    if (number == kSettingsFileLines &&
        (line.size() > kWorkfileNameLength || HasControlCharacter(line)))
      return failed(Fault::WorkfileName, number);
  }
  for (std::size_t number = kSettingsFileLines + 1; !reader.AtEnd(); ++number)
    if (!reader.NextLine().empty()) return failed(Fault::TextAfterEnd, number);
  return {};
}

bool StartSettings::Refused() const {
  return std::any_of(passedOver.begin(), passedOver.end(), [](const auto& passed) {
    return passed.second.fault != StartFileFault::Missing;
  });
}

StartSettings LoadStartSettings(const std::filesystem::path& dir) {
  StartSettings settings;
  for (const char* name : {"HcsStart.txt", "HcsStart.bak"}) {
    const ReadResult read = ReadFileUpTo(dir / name, kMaxSettingsFileBytes);
    StartFileCheck check;
    switch (read.status) {
      case ReadStatus::Read: check = CheckStartFile(read.bytes); break;
      case ReadStatus::Missing: check.fault = StartFileFault::Missing; break;
      case ReadStatus::Unreadable: check.fault = StartFileFault::Unreadable; break;
      case ReadStatus::TooLarge: check.fault = StartFileFault::TooLarge; break;
      case ReadStatus::NotAFile: check.fault = StartFileFault::NotAFile; break;
    }
    if (check.fault == StartFileFault::None) {
      settings.content = ReadStartFile(read.bytes);
      settings.file = name;
      return settings;
    }
    settings.passedOver.emplace_back(name, check);
  }
  return settings;
}

std::string WriteSettingsFile(const SettingsFileContent& content) {
  std::string out;
  out.append(RecordPart(content.record, 0, kChoicesOffset)).append(kLineEnd);
  out.append(RecordPart(content.record, kChoicesOffset, kSettingsRecordSize - kChoicesOffset))
      .append(kLineEnd);
  for (const auto& name : content.key1Names) out.append(Utf8ToCp1250(name)).append(kLineEnd);
  for (const auto& name : content.key2Names) out.append(Utf8ToCp1250(name)).append(kLineEnd);
  out.append(Utf8ToCp1250(content.workfileName)).append(kLineEnd);
  return out;
}

WriteResult SaveSettingsFiles(const std::filesystem::path& dir, const SettingsFileContent& content,
                              const WriteStepHook& hook) {
  return WriteMainAndBackup(dir / "Settings.txt", dir / "Settings.bak", WriteSettingsFile(content),
                            hook);
}

SettingsChoices DecodeSettings(const SettingsRecord& record) {
  const auto at = [&record](std::size_t i) { return record[kChoicesOffset + i]; };
  SettingsChoices choices;
  choices.language = Choice(0, at(0));
  choices.port = Choice(1, at(1));
  choices.source1 = Choice(2, at(2));
  choices.method1 = Choice(3, at(3));
  choices.source2 = Choice(4, at(4));
  choices.method2 = Choice(5, at(5));
  choices.entryMode = Choice(6, at(6));
  choices.modifyAll = Choice(7, at(7)) == 1;
  choices.autoCheck = Choice(8, at(8)) == 1;
  for (std::size_t w = 0; w < choices.words.size(); ++w) {
    std::string& text = choices.words[w];
    text.resize(4);
    for (std::size_t i = 0; i < 4; ++i) text[i] = WordChar(record[kWordsOffset + 4 * w + i]);
  }
  return choices;
}

std::vector<ReplacedChoice> ReplacedChoices(const SettingsRecord& record) {
  std::vector<ReplacedChoice> replaced;
  for (std::size_t i = 0; i < kSettingsChoiceCount; ++i) {
    const char c = record[kChoicesOffset + i];
    if (!Accepted(i, c)) replaced.push_back({i + 1, c, kChoiceRules[i].replacement});
  }
  return replaced;
}

void EncodeSettings(SettingsRecord& record, const SettingsChoices& choices) {
  const auto put = [&record](std::size_t i, char c) { record[kChoicesOffset + i] = c; };
  put(0, IndexChar(choices.language));
  put(1, IndexChar(choices.port));
  put(2, IndexChar(choices.source1));
  put(3, IndexChar(choices.method1));
  put(4, IndexChar(choices.source2));
  put(5, IndexChar(choices.method2));
  put(6, IndexChar(choices.entryMode));
  put(7, choices.modifyAll ? '1' : '0');
  put(8, choices.autoCheck ? '1' : '0');
  for (std::size_t w = 0; w < choices.words.size(); ++w) {
    const std::string& text = choices.words[w];
    for (std::size_t i = 0; i < 4; ++i)
      record[kWordsOffset + 4 * w + i] = i < text.size() ? text[i] : ' ';
  }
}

}  // namespace kb::store
