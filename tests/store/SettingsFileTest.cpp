#include <gtest/gtest.h>

#include <cerrno>

#include "store/SettingsFile.h"
#include "store/TestFiles.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteRawFile;

constexpr std::string_view kDefaultLine2 = "010101100 001X00000000000X0000000000000000";

std::string_view Part(const SettingsRecord& record, std::size_t offset, std::size_t size) {
  return {record.data() + offset, size};
}

}  // namespace

void PrintTo(const SettingsChoices& c, std::ostream* out) {
  *out << '{' << c.language << ',' << c.port << ',' << c.source1 << ',' << c.method1 << ','
       << c.source2 << ',' << c.method2 << ',' << c.entryMode << ',' << c.modifyAll << ','
       << c.autoCheck;
  for (const auto& word : c.words) *out << ",\"" << word << '"';
  *out << '}';
}

void PrintTo(const ReplacedChoice& c, std::ostream* out) {
  *out << '{' << c.column << ",'" << c.character << "'," << c.used << '}';
}

namespace {

SettingsRecord RecordWith(std::string_view header, std::string_view rest) {
  SettingsRecord record{};
  std::string text = std::string(header) + std::string(rest);
  text.resize(kSettingsRecordSize, ' ');
  std::copy(text.begin(), text.end(), record.begin());
  return record;
}

// A well-formed start file: 13 lines with CR LF.
std::string StartFile(std::string_view line2, std::string_view workfile = "Newfile") {
  std::string file = std::string(kBuiltInHeader) + "\r\n" + std::string(line2) + "\r\n";
  for (const char* name : {"ZORVAN1", "ManufAA1", "ManufBB1", "ManufCC1", "ManufDD1", "ZORVAN2",
                           "ManufAA2", "ManufBB2", "ManufCC2", "ManufDD2"})
    file += std::string(name) + "\r\n";
  return file + std::string(workfile) + "\r\n";
}

TEST(SettingsFile, BuiltInRecordStandsForTheDefaultChoices) {
  const SettingsRecord record = BuiltInSettingsRecord();
  EXPECT_EQ(Part(record, 0, 30), "ZORVAN HCS410 PROGRAMMER.     ");
  EXPECT_EQ(Part(record, 30, 42), kDefaultLine2);

  const SettingsChoices expected{
      0, 1, 0,     1,     0,
      1, 1, false, false, {"001X", "0000", "0000", "000X", "0000", "0000", "0000", "0000"}};
  EXPECT_EQ(DecodeSettings(record), expected);
}

TEST(SettingsFile, LoadsTheStartFileElseItsBackupElseNothing) {
  TempDir dir;
  EXPECT_EQ(LoadStartSettings(dir.Path()).content, std::nullopt);

  WriteRawFile(dir / "HcsStart.bak", StartFile(kDefaultLine2, "FromBackup"));
  ASSERT_TRUE(LoadStartSettings(dir.Path()).content);
  EXPECT_EQ(LoadStartSettings(dir.Path()).content->workfileName, "FromBackup");

  fs::create_directory(dir / "HcsStart.txt");  // exists but cannot be read
  EXPECT_EQ(LoadStartSettings(dir.Path()).content->workfileName, "FromBackup");

  fs::remove(dir / "HcsStart.txt");
  WriteRawFile(dir / "HcsStart.txt", StartFile(kDefaultLine2, "FromMain"));
  EXPECT_EQ(LoadStartSettings(dir.Path()).content->workfileName, "FromMain");
}

TEST(SettingsFile, EmptyBytesReadWithEveryReplacementValue) {
  const SettingsFileContent content = ReadStartFile("");
  for (const char c : content.record) EXPECT_EQ(c, '\x1A');
  const SettingsChoices expected{
      2, 0, 0,     1,     0,
      0, 1, false, false, {"0000", "0000", "0000", "0000", "0000", "0000", "0000", "0000"}};
  EXPECT_EQ(DecodeSettings(content.record), expected);
  for (const auto& name : content.key1Names) EXPECT_EQ(name, "");
  EXPECT_EQ(content.workfileName, "");
}

TEST(SettingsFile, AStartFileWithFewerThanItsLinesCountsAsUnreadable) {
  TempDir dir;
  WriteRawFile(dir / "HcsStart.bak", StartFile(kDefaultLine2, "FromBackup"));
  const std::string good = StartFile(kDefaultLine2, "FromMain");
  std::string lf = good;
  for (std::size_t pos; (pos = lf.find("\r\n")) != std::string::npos;) lf.erase(pos, 1);
  const std::string noLastLineEnd = good.substr(0, good.size() - 2);
  const std::string twelveLines = good.substr(0, good.find("FromMain"));

  const struct {
    const char* what;
    std::string bytes;
    const char* workfileName;  // the file that was read
  } kCases[] = {
      {"empty", "", "FromBackup"},
      {"twelve lines", twelveLines, "FromBackup"},
      {"larger than any settings file", good + std::string(kMaxSettingsFileBytes, 'x'),
       "FromBackup"},
      {"thirteen lines", good, "FromMain"},
      {"the last line without its end", noLastLineEnd, "FromMain"},
      {"LF line ends", lf, "FromMain"},
  };
  for (const auto& c : kCases) {
    WriteRawFile(dir / "HcsStart.txt", c.bytes);
    const auto content = LoadStartSettings(dir.Path()).content;
    ASSERT_TRUE(content) << c.what;
    EXPECT_EQ(content->workfileName, c.workfileName) << c.what;
    if (std::string_view(c.workfileName) == "FromMain") {
      EXPECT_EQ(Part(content->record, 0, 30), kBuiltInHeader) << c.what;
      EXPECT_EQ(Part(content->record, 30, 42), kDefaultLine2) << c.what;
      EXPECT_EQ(content->key2Names[4], "ManufDD2") << c.what;
    }
  }
  // Written again, the lines end in CR LF.
  WriteRawFile(dir / "HcsStart.txt", lf);
  EXPECT_EQ(WriteSettingsFile(*LoadStartSettings(dir.Path()).content), good);

  fs::remove(dir / "HcsStart.bak");
  WriteRawFile(dir / "HcsStart.txt", twelveLines);
  EXPECT_EQ(LoadStartSettings(dir.Path()).content, std::nullopt)
      << "then the built-in default applies";
}

TEST(SettingsFile, OnlyAFileOfTheFormOfASettingsFileIsTaken) {
  using Fault = StartFileFault;
  const std::string good = StartFile(kDefaultLine2);
  // Line 2 with one character replaced, counted from 1.
  const auto line2With = [](std::size_t column, char c) {
    std::string line2(kDefaultLine2);
    line2[column - 1] = c;
    return StartFile(line2);
  };
  const auto withLine = [&good](std::size_t number, const std::string& text) {
    std::string file;
    std::size_t line = 1;
    for (std::size_t pos = 0; pos < good.size(); ++line) {
      const std::size_t end = good.find("\r\n", pos) + 2;
      file += line == number ? text + "\r\n" : good.substr(pos, end - pos);
      pos = end;
    }
    return file;
  };
  const struct {
    const char* what;
    std::string bytes;
    StartFileCheck expected;
  } kCases[] = {
      {"as Keyburn writes it", good, {}},
      {"every choice at its highest, User1, blanks in words, any spare",
       StartFile("274543211\x1A"
                 "1 2X"
                 "ABCD"
                 "EF09"
                 "    "
                 "XXXX"
                 "0000"
                 "0000"
                 "000 "),
       {}},
      {"LF line ends, an empty line after the last",
       good.substr(0, 31) + "\n" + good.substr(32) + "\n",
       {}},
      {"the last line without its end", good.substr(0, good.size() - 2), {}},
      {"a header of Windows-1250 letters",
       withLine(1, "HEADER \xF5\xFB\x81 thirty characters.."),
       {}},
      {"empty", "", {Fault::Cut, 0}},
      {"twelve lines", good.substr(0, good.rfind("Newfile")), {Fault::Cut, 12}},
      {"a few lines of anything", "\x01\x02garbage\r\nmore\r\n", {Fault::Header, 1}},
      {"a header of 29 characters", withLine(1, std::string(29, 'H')), {Fault::Header, 1}},
      {"line 2 one short",
       withLine(2, std::string(kDefaultLine2.substr(1))),
       {Fault::RecordLength, 2}},
      // A choice digit outside its list is taken: the choice gets its replacement.
      {"language 3", line2With(1, '3'), {}},
      {"port 8", line2With(2, '8'), {}},
      {"Key1 source 5", line2With(3, '5'), {}},
      {"Key1 method 6", line2With(4, '6'), {}},
      {"Key2 source 9", line2With(5, '9'), {}},
      {"Key2 method 4", line2With(6, '4'), {}},
      {"entry mode 3", line2With(7, '3'), {}},
      {"Modify All Data 2", line2With(8, '2'), {}},
      {"Auto Chk SER_0 9", line2With(9, '9'), {}},
      // A choice that is no digit at all is damage, not a choice.
      {"language a blank", line2With(1, ' '), {Fault::RecordCharacter, 2, 1}},
      {"port a letter", line2With(2, 'A'), {Fault::RecordCharacter, 2, 2}},
      {"Key1 source just below 0", line2With(3, '/'), {Fault::RecordCharacter, 2, 3}},
      {"Key1 method just above 9", line2With(4, ':'), {Fault::RecordCharacter, 2, 4}},
      {"Key2 method a letter", line2With(6, 'Z'), {Fault::RecordCharacter, 2, 6}},
      {"entry mode 1A", line2With(7, '\x1A'), {Fault::RecordCharacter, 2, 7}},
      {"Modify All Data a blank", line2With(8, ' '), {Fault::RecordCharacter, 2, 8}},
      {"Auto Chk SER_0 x", line2With(9, 'x'), {Fault::RecordCharacter, 2, 9}},
      {"a lower-case word digit", line2With(11, 'a'), {Fault::RecordCharacter, 2, 11}},
      {"a question mark in the last word", line2With(42, '?'), {Fault::RecordCharacter, 2, 42}},
      {"a tab in a source name", withLine(5, "Manuf\tBB1"), {Fault::SourceName, 5}},
      {"a control character in the last source name",
       withLine(12, "\x1A"),
       {Fault::SourceName, 12}},
      {"a workfile name of 21 characters",
       withLine(13, std::string(21, 'W')),
       {Fault::WorkfileName, 13}},
      {"text after the 13 lines", good + "\r\nmore\r\n", {Fault::TextAfterEnd, 15}},
  };
  for (const auto& c : kCases) EXPECT_EQ(CheckStartFile(c.bytes), c.expected) << c.what;
}

TEST(SettingsFile, AStartFileThatIsRefusedIsPassedOverAndNamed) {
  TempDir dir;
  const std::string damaged = StartFile("01010Z100 001X00000000000X0000000000000000", "FromMain");
  WriteRawFile(dir / "HcsStart.txt", damaged);
  WriteRawFile(dir / "HcsStart.bak", StartFile(kDefaultLine2, "FromBackup"));
  StartSettings settings = LoadStartSettings(dir.Path());
  ASSERT_TRUE(settings.content);
  EXPECT_EQ(settings.content->workfileName, "FromBackup");
  EXPECT_EQ(settings.file, "HcsStart.bak");
  ASSERT_EQ(settings.passedOver.size(), 1u);
  EXPECT_EQ(settings.passedOver[0].first, "HcsStart.txt");
  EXPECT_EQ(settings.passedOver[0].second, (StartFileCheck{StartFileFault::RecordCharacter, 2, 6}));
  EXPECT_TRUE(settings.Refused());

  fs::remove(dir / "HcsStart.txt");
  settings = LoadStartSettings(dir.Path());
  EXPECT_EQ(settings.file, "HcsStart.bak");
  EXPECT_FALSE(settings.Refused()) << "a missing start file is no refusal";

  WriteRawFile(dir / "HcsStart.bak", damaged);
  settings = LoadStartSettings(dir.Path());
  EXPECT_FALSE(settings.content);
  EXPECT_EQ(settings.file, "");
  ASSERT_EQ(settings.passedOver.size(), 2u);
  EXPECT_EQ(settings.passedOver[0].second.fault, StartFileFault::Missing);
  EXPECT_EQ(settings.passedOver[1].second.fault, StartFileFault::RecordCharacter);
  EXPECT_TRUE(settings.Refused());
}

TEST(SettingsFile, EachChoiceTakesItsReplacementOutsideItsRange) {
  struct Case {
    const char* name;
    const char* chars30to39;
    SettingsChoices expected;  // words are checked elsewhere
  };
  const Case cases[] = {
      {"damaged", "03741421x ", {0, 3, 0, 4, 1, 0, 2, true, false, {}}},
      {"highest accepted", "2744432110", {2, 7, 4, 4, 4, 3, 2, true, true, {}}},
      {"one above each range", "3855543222", {2, 0, 0, 1, 0, 0, 1, false, false, {}}},
      {"User1 comes back as Simple", "0005000000", {0, 0, 0, 1, 0, 0, 0, false, false, {}}},
      {"not digits", "A-/:\x1A\r\n\xF5 1", {2, 0, 0, 1, 0, 0, 1, false, false, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsChoices choices = DecodeSettings(RecordWith(kBuiltInHeader, c.chars30to39));
    choices.words = {};
    EXPECT_EQ(choices, c.expected);
  }
}

TEST(SettingsFile, ReplacedChoicesAreTheOnesOutsideTheirLists) {
  struct Case {
    const char* chars30to38;
    std::vector<ReplacedChoice> expected;
  };
  const Case cases[] = {
      {"010101100", {}},
      {"274443211", {}},
      {"7", {{1, '7', 2}}},  // German, not the default English
      {"3855543222",
       {{1, '3', 2},
        {2, '8', 0},
        {3, '5', 0},
        {4, '5', 1},
        {5, '5', 0},
        {6, '4', 0},  // Zero Key, not the default Simple
        {7, '3', 1},
        {8, '2', 0},
        {9, '2', 0}}},
      {"00090009", {{4, '9', 1}, {8, '9', 0}}},
  };
  for (const auto& c : cases) {
    std::string line2 = std::string(kDefaultLine2);
    const std::string_view given = c.chars30to38;
    std::copy(given.begin(), given.end(), line2.begin());
    EXPECT_EQ(ReplacedChoices(RecordWith(kBuiltInHeader, line2)), c.expected) << c.chars30to38;
  }
}

TEST(SettingsFile, WordCharactersOutsideHexDigitsAndXReadAsZero) {
  const SettingsRecord record =
      RecordWith(kBuiltInHeader, std::string("010101100 ") + "a1X?" + "09AF" + " 12A" + "FfXx" +
                                     "\x1A\r\n-" + "ABCD" + "EFGH" + "XXXX");
  const std::array<std::string, 8> expected = {"01X0", "09AF", "012A", "F0X0",
                                               "0000", "ABCD", "EF00", "XXXX"};
  EXPECT_EQ(DecodeSettings(record).words, expected);
}

TEST(SettingsFile, EncodingWritesChoicesAndWordsAndLeavesHeaderAndSpare) {
  SettingsRecord record;
  record.fill('#');
  SettingsChoices choices{
      1, 7, 4,    5,     2,
      3, 0, true, false, {"123X", "0000", "00", "12AX", "FFFF", " 1 2", "0000", "000"}};
  EncodeSettings(record, choices);
  EXPECT_EQ(Part(record, 0, 30), std::string(30, '#'));
  EXPECT_EQ(Part(record, 30, 9), "174523010");
  EXPECT_EQ(record[39], '#');
  EXPECT_EQ(Part(record, 40, 32), "123X000000  12AXFFFF 1 20000000 ");

  // User1 (5) is saved as '5' but read back as Simple; short words come back padded
  // with '0'; no selection (-1) is saved as the first item.
  choices.method1 = 5;
  choices.port = -1;
  EncodeSettings(record, choices);
  const SettingsChoices read = DecodeSettings(record);
  EXPECT_EQ(record[33], '5');
  EXPECT_EQ(read.method1, 1);
  EXPECT_EQ(read.port, 0);
  EXPECT_EQ(read.words[2], "0000");
  EXPECT_EQ(read.words[7], "0000");
}

TEST(SettingsFile, AShortHeaderLineRunsIntoTheNextLines) {
  // The header takes "HEAD", CR, LF and 24 characters of line 2; the rest of line 2 is
  // skipped; characters 30..71 are then taken from the name lines.
  std::string file = std::string("HEAD\r\n") + std::string(kDefaultLine2) + "\r\n";
  for (const char* line : {"A0", "A1", "A2", "A3", "A4", "B0", "B1", "B2", "B3", "B4", "WF"})
    file += std::string(line) + "\r\n";

  const SettingsFileContent content = ReadStartFile(file);
  EXPECT_EQ(Part(content.record, 0, 30), "HEAD\r\n010101100 001X0000000000");
  EXPECT_EQ(Part(content.record, 30, 42),
            "A0\r\nA1\r\nA2\r\nA3\r\nA4\r\nB0\r\nB1\r\nB2\r\nB3\r\nB4\r\nWF");
  for (const auto& name : content.key1Names) EXPECT_EQ(name, "");
  for (const auto& name : content.key2Names) EXPECT_EQ(name, "");
  EXPECT_EQ(content.workfileName, "");
}

TEST(SettingsFile, ALongHeaderLineIsCutAndPositionsPastTheEndReadAs1A) {
  const SettingsFileContent longHeader =
      ReadStartFile(std::string(kBuiltInHeader) + "EXTRA\r\n" + std::string(kDefaultLine2));
  EXPECT_EQ(Part(longHeader.record, 0, 30), kBuiltInHeader);
  EXPECT_EQ(Part(longHeader.record, 30, 42), kDefaultLine2);

  const SettingsFileContent cut = ReadStartFile(std::string(kBuiltInHeader) + "\r\n1");
  EXPECT_EQ(Part(cut.record, 30, 42), "1" + std::string(41, '\x1A'));
  const SettingsChoices choices = DecodeSettings(cut.record);
  EXPECT_EQ(choices.language, 1);
  EXPECT_EQ(choices.port, 0);
  EXPECT_EQ(choices.words[0], "0000");
}

TEST(SettingsFile, AWellFormedFileReadsAndWritesBackByteForByte) {
  std::string file = std::string("HEADER \xF5\xFB\x81 thirty characters..\r\n") +
                     std::string(kDefaultLine2) + "\r\n";
  const char* names[] = {"Gy\xF5r", "M\xFCnchen", "",      "\x81\x83\x88\x90\x98",
                         "\x1A",    "ZORVAN2",    "a b c", "\xC1",
                         "x",       "y"};
  for (const char* name : names) file += std::string(name) + "\r\n";
  file += "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\r\n";  // 20 characters
  ASSERT_EQ(file.find('\r'), 30u);

  const SettingsFileContent content = ReadStartFile(file);
  EXPECT_EQ(content.key1Names[0], "Győr");
  EXPECT_EQ(content.key1Names[1], "München");
  EXPECT_EQ(content.workfileName, "Árvíztűrő tükörfúróg");
  EXPECT_EQ(WriteSettingsFile(content), file);
}

TEST(SettingsFile, NameLinesMayEndInLfAloneAndTheWorkfileNameIsCutTo20) {
  std::string file = std::string(kBuiltInHeader) + "\r\n" + std::string(kDefaultLine2) + "\r\n";
  file += "K10\nK11\rK12\r\nK13\nK14\nK20\nK21\nK22\nK23\nK24\n";
  file += "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p\n";  // 22 characters
  const SettingsFileContent content = ReadStartFile(file);
  EXPECT_EQ(content.key1Names, (std::array<std::string, 5>{"K10", "K11", "K12", "K13", "K14"}));
  EXPECT_EQ(content.key2Names, (std::array<std::string, 5>{"K20", "K21", "K22", "K23", "K24"}));
  EXPECT_EQ(content.workfileName, "Árvíztűrő tükörfúróg");
}

SettingsFileContent SampleContent() {
  SettingsFileContent content;
  content.record = BuiltInSettingsRecord();
  content.key1Names = {"ZORVAN1", "ManufAA1", "ManufBB1", "ManufCC1", "Győr"};
  content.key2Names = {"ZORVAN2", "ManufAA2", "ManufBB2", "ManufCC2", "ManufDD2"};
  content.workfileName = "Newfile";
  return content;
}

TEST(SettingsFile, SavingWritesIdenticalTxtAndBakAndNeverTheStartFiles) {
  TempDir dir;
  WriteRawFile(dir / "HcsStart.txt", "start");
  WriteRawFile(dir / "HcsStart.bak", "start backup");

  ASSERT_TRUE(SaveSettingsFiles(dir.Path(), SampleContent()).Ok());

  const std::string expected = std::string(kBuiltInHeader) + "\r\n" + std::string(kDefaultLine2) +
                               "\r\nZORVAN1\r\nManufAA1\r\nManufBB1\r\nManufCC1\r\nGy\xF5r\r\n"
                               "ZORVAN2\r\nManufAA2\r\nManufBB2\r\nManufCC2\r\nManufDD2\r\n"
                               "Newfile\r\n";
  EXPECT_EQ(ReadWholeFile(dir / "Settings.txt"), expected);
  EXPECT_EQ(ReadWholeFile(dir / "Settings.bak"), expected);
  EXPECT_EQ(ReadWholeFile(dir / "HcsStart.txt"), "start");
  EXPECT_EQ(ReadWholeFile(dir / "HcsStart.bak"), "start backup");
  EXPECT_EQ(ReadStartFile(expected).key1Names[4], "Győr");
}

TEST(SettingsFile, AFailedSaveNamesTheFileThatCouldNotBeWritten) {
  TempDir dir;
  const WriteStepHook txtFails = [](WriteStep step, const fs::path& target) {
    return step == WriteStep::Rename && target.filename() == "Settings.txt" ? ENOSPC : 0;
  };
  const WriteResult result = SaveSettingsFiles(dir.Path(), SampleContent(), txtFails);
  EXPECT_EQ(result.error, "Cannot write \"Settings.txt\": No space left on device");
  EXPECT_FALSE(fs::exists(dir / "Settings.txt"));
  EXPECT_EQ(ReadWholeFile(dir / "Settings.bak"), WriteSettingsFile(SampleContent()));

  const WriteStepHook bothFail = [](WriteStep, const fs::path&) { return EROFS; };
  EXPECT_EQ(SaveSettingsFiles(dir.Path(), SampleContent(), bothFail).error,
            "Cannot write \"Settings.txt\": Read-only file system; "
            "Cannot write \"Settings.bak\": Read-only file system");
}

}  // namespace
}  // namespace kb::store
