#include <gtest/gtest.h>

#include <cerrno>

#include "store/DiskName.h"
#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileLock.h"
#include "store/WorkfileTestCards.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;
using testing::Card;
using testing::TableOf;
using testing::TempDir;
using testing::WriteRawFile;

std::string Bytes(const card::CardImage& image) {
  std::string out;
  for (const std::uint16_t w : image) {
    out += static_cast<char>(w & 0xFF);
    out += static_cast<char>(w >> 8);
  }
  return out;
}

bool SameTable(const Workfile& a, const Workfile& b) {
  if (a.CardCount != b.CardCount) return false;
  for (int p = 1; p <= a.CardCount + 1; ++p)
    if (a.Slot(p) != b.Slot(p)) return false;
  return true;
}

Workfile OpenAs(Workfile workfile, const std::string& name) {
  workfile.OpenName = name;
  return workfile;
}

TEST(WorkfileFiles, SerializesEachRecordLowByteFirstWithCrLfAndAnEmptyLine) {
  Workfile workfile = TableOf(1, {0x0102, 0x0304});
  const std::string expected =
      Bytes(Card(2, 1)) + "\r\n" + Bytes(MakeEndMarker(0x0102, 0x0304)) + "\r\n" + "\r\n";
  EXPECT_EQ(SerializeWorkfile(workfile), expected);
  EXPECT_EQ(Bytes(MakeEndMarker(0x0102, 0x0304)).substr(12, 4), "\xFF\xFF\xFF\xFF");
  EXPECT_EQ(Bytes(MakeEndMarker(0x0102, 0x0304)).substr(40, 4), "\x02\x01\x04\x03");

  for (const int n : {0, 1, 49, 50})
    EXPECT_EQ(SerializeWorkfile(TableOf(n)).size(), static_cast<std::size_t>((n + 1) * 46 + 2));
}

TEST(WorkfileFiles, RawBytesThatLookLikeLineEndsReadBackUnchanged) {
  Workfile workfile;
  Clear(workfile, {0x0D0A, 0x1A0D});
  card::CardImage card = Card(0x0A0D, 0x1A1A);
  card[0] = 0x0D0A;
  card[1] = 0x0A0D;
  card[card::word::Time] = 0x0D0D;  // the last byte of the record is a CR
  RecordCardInTable(workfile, 0x0A0D, 0x1A1A, card);
  RecordCardInTable(workfile, 0x0D0A, 0x0A0D, Card(0x0D0A, 0x0A0D));

  Workfile read;
  ASSERT_TRUE(ParseWorkfile(SerializeWorkfile(workfile), read));
  EXPECT_TRUE(SameTable(read, workfile));
  EXPECT_EQ(read.CurrentPosition, 1);
}

TEST(WorkfileFiles, OnlyAFileReadWholeIsAcceptedAndEveryDamageIsNamed) {
  const std::string c1 = Bytes(Card(2, 1)) + "\r\n";
  const std::string c2 = Bytes(Card(3, 0)) + "\r\n";
  const std::string end = Bytes(MakeEndMarker(7, 8)) + "\r\n";
  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += Bytes(Card(static_cast<std::uint16_t>(i), 0)) + "\r\n";

  Workfile read;
  ASSERT_TRUE(ParseWorkfile(c1 + c2 + end + "\r\n", read));
  EXPECT_EQ(read.CardCount, 2);
  EXPECT_EQ(read.Slot(3), MakeEndMarker(7, 8));
  ASSERT_TRUE(ParseWorkfile(end, read)) << "the empty line carries nothing";
  EXPECT_EQ(read.CardCount, 0);
  EXPECT_EQ(read.CurrentPosition, 0);
  ASSERT_TRUE(ParseWorkfile(c1 + end.substr(0, 44), read)) << "nor does the end line's CR LF";
  EXPECT_EQ(read.CardCount, 1);
  ASSERT_TRUE(ParseWorkfile(fifty + end + "\r\n", read));
  EXPECT_EQ(read.CardCount, 50);

  const struct {
    const char* what;
    std::string bytes;
    WorkfileDamage damage;
    int line;
  } kDamaged[] = {
      {"empty", "", WorkfileDamage::Cut, 1},
      {"cut inside a record", c1 + c2.substr(0, 20), WorkfileDamage::Cut, 2},
      {"cut inside the end line", c1 + end.substr(0, 43), WorkfileDamage::Cut, 2},
      {"no end line", c1 + c2, WorkfileDamage::Cut, 3},
      {"a record with more than 44 bytes", c1.substr(0, 44) + "junk\r\n" + end,
       WorkfileDamage::BadLineEnd, 1},
      {"cards out of order", c2 + c1 + end, WorkfileDamage::OutOfOrder, 2},
      {"one serial number twice", c1 + c1 + end, WorkfileDamage::OutOfOrder, 2},
      {"an end line hiding cards", c1 + end + c2 + end + "\r\n", WorkfileDamage::DataAfterEnd, 3},
      {"garbage after the empty line", c1 + end + "\r\nx", WorkfileDamage::DataAfterEnd, 3},
      {"51 cards", fifty + Bytes(Card(60, 0)) + "\r\n", WorkfileDamage::TooManyCards, 51},
      {"larger than 50 cards can be", fifty + end + std::string(200, '\r'),
       WorkfileDamage::TooLarge, 0},
  };
  const Workfile before = read;
  for (const auto& c : kDamaged) {
    const FileCheck check = ParseWorkfile(c.bytes, read);
    EXPECT_FALSE(check.Whole()) << c.what;
    EXPECT_EQ(check.damage, c.damage) << c.what;
    EXPECT_EQ(check.line, c.line) << c.what;
    EXPECT_TRUE(SameTable(read, before)) << c.what << ": a damaged file changes nothing";
  }
}

TEST(WorkfileFiles, ANewEmptyWorkfileIsA48ByteMainFileWithoutBackup) {
  TempDir dir;
  Workfile workfile = TableOf(3);
  workfile.CurrentPosition = 2;
  ASSERT_TRUE(CreateEmptyWorkfile(dir.Path(), "Newfile", {10350, 18607}, workfile).Ok());

  EXPECT_EQ(workfile.CardCount, 0);
  EXPECT_EQ(workfile.CurrentPosition, 0);
  EXPECT_EQ(workfile.Slot(1), MakeEndMarker(10350, 18607));
  EXPECT_EQ(ReadWholeFile(dir / "Newfile.kbw"), Bytes(MakeEndMarker(10350, 18607)) + "\r\n\r\n");
  EXPECT_FALSE(fs::exists(dir / "Newfile.bak"));
}

TEST(WorkfileFiles, SavingWritesMainAndBackupAlikeAndLoadingReadsThemBack) {
  TempDir dir;
  const Workfile saved = OpenAs(TableOf(5), "Győr");
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), saved).Ok());
  const auto main = ReadWholeFile(WorkfilePath(dir.Path(), "Győr", ".kbw"));
  ASSERT_TRUE(main);
  EXPECT_EQ(main, SerializeWorkfile(saved));
  EXPECT_EQ(ReadWholeFile(WorkfilePath(dir.Path(), "Győr", ".bak")), main);

  Workfile loaded;
  ASSERT_TRUE(LoadWorkfile(dir.Path(), "Győr", loaded));
  EXPECT_TRUE(SameTable(loaded, saved));
  EXPECT_EQ(loaded.CurrentPosition, 1);
  EXPECT_FALSE(loaded.OpenName.has_value());  // loading touches the table only

  EXPECT_FALSE(LoadWorkfile(dir.Path(), "Missing", loaded));
  EXPECT_TRUE(SameTable(loaded, saved));
}

TEST(WorkfileFiles, ACutOrMissingMainFileIsReplacedByTheBackup) {
  TempDir dir;
  const Workfile older = OpenAs(TableOf(2), "w");
  const Workfile newer = OpenAs(TableOf(4), "w");
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), newer).Ok());
  const std::string full = SerializeWorkfile(older);
  WriteRawFile(dir / "w.kbw", full.substr(0, full.size() - 10));  // cut inside the end line

  Workfile loaded;
  WorkfileLoad load = LoadWorkfile(dir.Path(), "w", loaded);
  ASSERT_TRUE(load);
  EXPECT_TRUE(load.backup.Whole());
  EXPECT_EQ(load.main.damage, WorkfileDamage::Cut);
  EXPECT_TRUE(SameTable(loaded, newer));

  fs::remove(dir / "w.kbw");
  load = LoadWorkfile(dir.Path(), "w", loaded);
  ASSERT_TRUE(load);
  EXPECT_TRUE(load.main.missing);
  EXPECT_TRUE(SameTable(loaded, newer));

  WriteRawFile(dir / "w.bak", "");
  EXPECT_FALSE(LoadWorkfile(dir.Path(), "w", loaded));
}

TEST(WorkfileFiles, AFailedWriteIsReportedAndTheTableKeepsTheChange) {
  TempDir dir;
  Workfile workfile = OpenAs(TableOf(2), "w");
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), workfile).Ok());
  const std::string before = *ReadWholeFile(dir / "w.kbw");

  ASSERT_EQ(RecordCardInTable(workfile, 9, 9, Card(9, 9)), RecordOutcome::Inserted);
  const WriteStepHook backupFails = [](WriteStep step, const fs::path& target) {
    return step == WriteStep::Flush && target.extension() == ".bak" ? ENOSPC : 0;
  };
  EXPECT_EQ(WriteWorkfileFiles(dir.Path(), workfile, backupFails).error,
            "Cannot write \"w.bak\": No space left on device");
  EXPECT_EQ(ReadWholeFile(dir / "w.kbw"), SerializeWorkfile(workfile));
  EXPECT_EQ(ReadWholeFile(dir / "w.bak"), before);
  EXPECT_EQ(workfile.CardCount, 3);
  EXPECT_EQ(WriteWorkfileFiles(dir.Path(), Workfile{}).error, "No workfile is open");
}

TEST(WorkfileFiles, OneNameRuleForEveryWorkfileName) {
  const struct {
    const char* name;
    NameProblem problem;
  } kNames[] = {
      {"Newfile", NameProblem::None},
      {"Győr Ügyfél", NameProblem::None},
      {"abcdefghijklmnopqrst", NameProblem::None},
      {"COM0", NameProblem::None},
      {"xCON", NameProblem::None},
      {"a-b", NameProblem::None},
      {"", NameProblem::Empty},
      {"abcdefghijklmnopqrstu", NameProblem::TooLong},
      {"*", NameProblem::ForbiddenCharacter},
      {"a?b", NameProblem::ForbiddenCharacter},
      {"../evil", NameProblem::ForbiddenCharacter},
      {"a\\b", NameProblem::ForbiddenCharacter},
      {"C:x", NameProblem::ForbiddenCharacter},
      {"a<b>|\"", NameProblem::ForbiddenCharacter},
      {".hidden", NameProblem::ForbiddenCharacter},
      {"x.kbw", NameProblem::ForbiddenCharacter},
      {"a\tb", NameProblem::ForbiddenCharacter},
      {"\u0085", NameProblem::ForbiddenCharacter},
      {" lead", NameProblem::OuterBlank},
      {"trail ", NameProblem::OuterBlank},
      {" ", NameProblem::OuterBlank},
      {"-rf", NameProblem::LeadingDash},
      {"x😀y", NameProblem::NotInCodePage},
      {"x中y", NameProblem::NotInCodePage},
      {"HcsStart", NameProblem::SettingsFile},
      {"settings", NameProblem::SettingsFile},
      {"CON", NameProblem::DeviceName},
      {"lpt9", NameProblem::DeviceName},
      {"conout$", NameProblem::DeviceName},
  };
  for (const auto& c : kNames) EXPECT_EQ(CheckWorkfileName(c.name), c.problem) << c.name;

  // A refused name never reaches the disk, whatever asks for it.
  TempDir dir;
  fs::create_directory(dir / "inner");
  Workfile workfile = TableOf(2);
  EXPECT_EQ(CreateEmptyWorkfile(dir / "inner", "../escape", {1, 1}, workfile).error,
            "Cannot write \"escape.kbw\": not a permitted workfile name");
  EXPECT_EQ(workfile.CardCount, 0);
  WriteRawFile(dir / "escape.kbw", SerializeWorkfile(TableOf(2)));
  EXPECT_FALSE(LoadWorkfile(dir / "inner", "../escape", workfile));
  EXPECT_FALSE(WriteWorkfileFiles(dir / "inner", OpenAs(TableOf(1), "../escape")).Ok());
  EXPECT_FALSE(WriteWorkfileFiles(dir.Path(), OpenAs(TableOf(1), "HcsStart")).Ok());
  EXPECT_FALSE(fs::exists(dir / "HcsStart.bak"));
  EXPECT_EQ(ReadWholeFile(dir / "escape.kbw"), SerializeWorkfile(TableOf(2)));
}

TEST(WorkfileFiles, NamesOnDiskAreUtf8AndFilesOfEarlierInstallationsStillOpen) {
  TempDir dir;
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), OpenAs(TableOf(1), "Győr")).Ok());
  EXPECT_TRUE(WorkfilePath(dir.Path(), "Győr", ".kbw").filename().u8string() == u8"Győr.kbw");
  EXPECT_EQ(ListWorkfileNames(dir.Path()), std::vector<std::string>{"Győr"});

#if !defined(_WIN32)
  // A file of an earlier installation, its name spelt in Windows-1250 bytes.
  WriteRawFile(DiskPath(dir.Path(), "\xDCgyf\xE9l.kbw"), SerializeWorkfile(TableOf(3)));
  Workfile loaded;
  ASSERT_TRUE(LoadWorkfile(dir.Path(), "Ügyfél", loaded));
  EXPECT_EQ(loaded.CardCount, 3);
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), OpenAs(TableOf(4), "Ügyfél")).Ok());
  EXPECT_EQ(ReadWholeFile(DiskPath(dir.Path(), "\xDCgyf\xE9l.kbw")), SerializeWorkfile(TableOf(4)));
#endif
}

TEST(WorkfileFiles, OpeningReadsCreatesOrReportsAnAccessError) {
  TempDir dir;
  int stamps = 0;
  const auto takeStamp = [&stamps] {
    ++stamps;
    return StampWords{10350, 18607};
  };
  Workfile workfile;
  WorkfileLock lock;

  workfile.SelectedName = "Newfile";
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), workfile, lock, takeStamp), OpenOutcome::Created);
  EXPECT_EQ(workfile.OpenName, "Newfile");
  EXPECT_EQ(ReadWholeFile(dir / "Newfile.kbw")->size(), 48u);
  EXPECT_FALSE(fs::exists(dir / "Newfile.bak"));
  EXPECT_EQ(stamps, 1);
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), workfile, lock, takeStamp), OpenOutcome::AlreadyOpen);

  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), OpenAs(TableOf(3), "Cards")).Ok());
  workfile.SelectedName = "Cards";
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), workfile, lock, takeStamp), OpenOutcome::Opened);
  EXPECT_TRUE(SameTable(workfile, TableOf(3)));
  EXPECT_EQ(stamps, 1);

  workfile.SelectedName = "CON";
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), workfile, lock, takeStamp), OpenOutcome::AccessError);
  EXPECT_EQ(workfile.OpenName, "CON");
  EXPECT_EQ(workfile.CardCount, 0);
  EXPECT_EQ(workfile.CurrentPosition, 0);
  EXPECT_EQ(workfile.Slot(1), MakeEndMarker(10350, 18607));

  workfile.SelectedName = "full";
  const WriteStepHook diskFull = [](WriteStep, const fs::path&) { return ENOSPC; };
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), workfile, lock, takeStamp, diskFull),
            OpenOutcome::AccessError);
}

TEST(WorkfileFiles, ADamagedWorkfileIsNeverWrittenAndADamagedMainFileIsKept) {
  TempDir dir;
  const auto takeStamp = [] { return StampWords{1, 2}; };
  const std::string good = SerializeWorkfile(TableOf(4));
  const std::string cut = good.substr(0, 100);

  // Main file cut, no backup: nothing is opened and nothing is written.
  WriteRawFile(dir / "w.kbw", cut);
  Workfile workfile;
  WorkfileLock lock;
  workfile.SelectedName = "w";
  OpenReport report = OpenWorkfileFiles(dir.Path(), workfile, lock, takeStamp);
  EXPECT_EQ(report.outcome, OpenOutcome::Damaged);
  EXPECT_EQ(report.load.main.damage, WorkfileDamage::Cut);
  EXPECT_EQ(workfile.Blocked, RecordBlock::Damaged);
  EXPECT_EQ(workfile.CardCount, 0);
  ASSERT_EQ(RecordCardInTable(workfile, 9, 9, Card(9, 9)), RecordOutcome::Inserted);
  EXPECT_FALSE(WriteWorkfileFiles(dir.Path(), workfile).Ok());
  EXPECT_EQ(ReadWholeFile(dir / "w.kbw"), cut);
  EXPECT_FALSE(fs::exists(dir / "w.bak"));

  // With a whole backup: its cards are opened and the damaged main file is kept aside,
  // byte for byte, before anything can replace it.
  WriteRawFile(dir / "w.bak", good);
  workfile.SelectedName = "x";
  (void)OpenWorkfileFiles(dir.Path(), workfile, lock, takeStamp);
  workfile.SelectedName = "w";
  report = OpenWorkfileFiles(dir.Path(), workfile, lock, takeStamp);
  EXPECT_EQ(report.outcome, OpenOutcome::BackupUsed);
  EXPECT_EQ(report.keptAs, dir / "w.kbw.damaged");
  EXPECT_EQ(ReadWholeFile(dir / "w.kbw.damaged"), cut);
  EXPECT_EQ(workfile.Blocked, RecordBlock::None);
  EXPECT_EQ(workfile.CardCount, 4);
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), workfile).Ok());

  // A second damage keeps the first kept file too.
  WriteRawFile(dir / "w.kbw", "garbage");
  workfile.SelectedName = "x";
  (void)OpenWorkfileFiles(dir.Path(), workfile, lock, takeStamp);
  workfile.SelectedName = "w";
  report = OpenWorkfileFiles(dir.Path(), workfile, lock, takeStamp);
  EXPECT_EQ(report.keptAs, dir / "w.kbw.damaged2");
  EXPECT_EQ(ReadWholeFile(dir / "w.kbw.damaged"), cut);
}

TEST(WorkfileFiles, AWorkfileIsHeldByOneOpenerAtATime) {
  TempDir dir;
  const auto takeStamp = [] { return StampWords{1, 2}; };
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), OpenAs(TableOf(2), "w")).Ok());
  Workfile first;
  Workfile second;
  WorkfileLock firstLock;
  WorkfileLock secondLock;
  first.SelectedName = second.SelectedName = "w";

  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), first, firstLock, takeStamp), OpenOutcome::Opened);
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), second, secondLock, takeStamp), OpenOutcome::InUse);
  EXPECT_EQ(second.Blocked, RecordBlock::InUse);
  EXPECT_EQ(second.CardCount, 2) << "shown for reference";
  ASSERT_EQ(RecordCardInTable(second, 9, 9, Card(9, 9)), RecordOutcome::Inserted);
  EXPECT_FALSE(WriteWorkfileFiles(dir.Path(), second).Ok());
  EXPECT_EQ(ReadWholeFile(dir / "w.kbw"), SerializeWorkfile(TableOf(2)));

  // Once the first opens another workfile, the second may open it again.
  first.SelectedName = "other";
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), first, firstLock, takeStamp), OpenOutcome::Created);
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), second, secondLock, takeStamp), OpenOutcome::Opened);
  EXPECT_EQ(second.Blocked, RecordBlock::None);
}

TEST(WorkfileFiles, ListsKbwFilesByNameCutTo24ThenBeforeTheFirstDot) {
  TempDir dir;
  EXPECT_TRUE(ListWorkfileNames(dir.Path()).empty());
  EXPECT_TRUE(ListWorkfileNames(dir / "missing").empty());

  for (const char* file : {"b.kbw", "a.b.kbw", "A.kbw", "Gy\xF5r.kbw", ".kbw", "notes.txt", "b.bak",
                           "x.KBW", "x.kbw.tmp", "abcdefghijklmnopqrstuvw.kbw",
                           "abcdefghijklmnopqrstuvwxyz.kbw", "abcdefghijklmnopqrstu.kb.kbw"})
    WriteRawFile(DiskPath(dir.Path(), file), "");  // named in Windows-1250
  fs::create_directory(dir / "folder.kbw");

  // ".kbw" gives the empty name, which no workfile may have.
  const std::vector<std::string> expected = {"A",
                                             "Győr",
                                             "a",
                                             "abcdefghijklmnopqrstu",
                                             "abcdefghijklmnopqrstuvw",
                                             "abcdefghijklmnopqrstuvwx",
                                             "b"};
  EXPECT_EQ(ListWorkfileNames(dir.Path()), expected);
}

TEST(WorkfileFiles, NamesAreCutToTwentyCharactersNotBytes) {
  EXPECT_EQ(CutWorkfileName("Árvíztűrő tükörfúrógép"), "Árvíztűrő tükörfúróg");
  EXPECT_EQ(CutWorkfileName("abcdefghijklmnopqrstuvw"), "abcdefghijklmnopqrst");
  EXPECT_EQ(CutWorkfileName("Győr"), "Győr");
  EXPECT_EQ(CutWorkfileName(""), "");
}

}  // namespace
}  // namespace kb::store
