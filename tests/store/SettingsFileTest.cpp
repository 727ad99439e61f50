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
  EXPECT_EQ(LoadStartSettings(dir.Path()), std::nullopt);

  WriteRawFile(dir / "HcsStart.bak", StartFile(kDefaultLine2, "FromBackup"));
  ASSERT_TRUE(LoadStartSettings(dir.Path()));
  EXPECT_EQ(LoadStartSettings(dir.Path())->workfileName, "FromBackup");

  fs::create_directory(dir / "HcsStart.txt");  // exists but cannot be read
  EXPECT_EQ(LoadStartSettings(dir.Path())->workfileName, "FromBackup");

  fs::remove(dir / "HcsStart.txt");
  WriteRawFile(dir / "HcsStart.txt", StartFile(kDefaultLine2, "FromMain"));
  EXPECT_EQ(LoadStartSettings(dir.Path())->workfileName, "FromMain");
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
    const auto content = LoadStartSettings(dir.Path());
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
  EXPECT_EQ(WriteSettingsFile(*LoadStartSettings(dir.Path())), good);

  fs::remove(dir / "HcsStart.bak");
  WriteRawFile(dir / "HcsStart.txt", twelveLines);
  EXPECT_EQ(LoadStartSettings(dir.Path()), std::nullopt) << "then the built-in default applies";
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
