#include <gtest/gtest.h>

#include <cerrno>

#include "store/DiskName.h"
#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"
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

TEST(WorkfileFiles, ParsingFollowsTheLinesAndFailsOnlyBeforeTheEndLineIsWhole) {
  const std::string card = Bytes(Card(2, 1));
  const std::string end = Bytes(MakeEndMarker(7, 8));
  Workfile read;

  // Anything between a record's 44 bytes and its CR LF is skipped; the empty line is
  // optional.
  ASSERT_TRUE(ParseWorkfile(card + "junk\r\n" + end, read));
  EXPECT_EQ(read.CardCount, 1);
  EXPECT_EQ(read.Slot(1), Card(2, 1));
  EXPECT_EQ(read.Slot(2), MakeEndMarker(7, 8));

  ASSERT_TRUE(ParseWorkfile(end + "\r\n\r\n", read));
  EXPECT_EQ(read.CardCount, 0);
  EXPECT_EQ(read.CurrentPosition, 0);

  // 51 lines without an end marker: the 51st slot ends the table whatever it holds.
  std::string noMarker;
  for (int i = 0; i < 52; ++i) noMarker += Bytes(Card(static_cast<std::uint16_t>(i), 0)) + "\r\n";
  ASSERT_TRUE(ParseWorkfile(noMarker, read));
  EXPECT_EQ(read.CardCount, 50);
  EXPECT_EQ(read.Slot(51), Card(50, 0));

  // Cut files fail and leave the table as it was.
  const Workfile before = read;
  for (const std::string& cut :
       {std::string(), card + "\r\n" + end.substr(0, 43), card + "\r\n", card.substr(0, 10)}) {
    EXPECT_FALSE(ParseWorkfile(cut, read)) << cut.size();
    EXPECT_TRUE(SameTable(read, before));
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

  // The empty name is a name like any other.
  ASSERT_TRUE(CreateEmptyWorkfile(dir.Path(), "", {1, 2}, workfile).Ok());
  EXPECT_EQ(ReadWholeFile(dir / ".kbw")->size(), 48u);
}

TEST(WorkfileFiles, SavingWritesMainAndBackupAlikeAndLoadingReadsThemBack) {
  TempDir dir;
  const Workfile saved = OpenAs(TableOf(5), "Győr");
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), saved).Ok());
  const auto main = ReadWholeFile(DiskPath(dir.Path(), "Gy\xF5r.kbw"));  // named in Windows-1250
  ASSERT_TRUE(main);
  EXPECT_EQ(main, SerializeWorkfile(saved));
  EXPECT_EQ(ReadWholeFile(DiskPath(dir.Path(), "Gy\xF5r.bak")), main);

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
  ASSERT_TRUE(LoadWorkfile(dir.Path(), "w", loaded));
  EXPECT_TRUE(SameTable(loaded, newer));

  fs::remove(dir / "w.kbw");
  ASSERT_TRUE(LoadWorkfile(dir.Path(), "w", loaded));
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

TEST(WorkfileFiles, NamesThatCouldLeaveTheDirectoryOrNameADeviceAreRefused) {
  for (const char* name :
       {"../x",      "a/b",     "a\\b", "C:x", "C:",     "..",    "a..b", "CON",
        "con",       "Con.txt", "NUL ", "aux", "PRN",    "COM1",  "lpt9", "CONIN$",
        "conout$.x", "a\tb",    "\x7F", "x\r", "\u0085", "\u009F"}) {
    EXPECT_FALSE(IsSafeWorkfileName(name)) << name;
  }
  for (const char* name : {"", "Newfile", "COM", "COM0", "COM10", "CONSOLE", "LPT", "xCON", "a.b",
                           ".hidden", "Győr", " ", "?", "\u00A0", "\u0100"}) {
    EXPECT_TRUE(IsSafeWorkfileName(name)) << name;
  }

  TempDir dir;
  fs::create_directory(dir / "inner");
  Workfile workfile = TableOf(2);
  EXPECT_EQ(CreateEmptyWorkfile(dir / "inner", "../escape", {1, 1}, workfile).error,
            "Cannot write \"escape.kbw\": not a permitted workfile name");
  EXPECT_EQ(workfile.CardCount, 0);
  EXPECT_FALSE(fs::exists(dir / "escape.kbw"));

  WriteRawFile(dir / "escape.kbw", SerializeWorkfile(TableOf(2)));
  EXPECT_FALSE(LoadWorkfile(dir / "inner", "../escape", workfile));
  EXPECT_FALSE(WriteWorkfileFiles(dir / "inner", OpenAs(TableOf(1), "../escape")).Ok());
  EXPECT_EQ(ReadWholeFile(dir / "escape.kbw"), SerializeWorkfile(TableOf(2)));
}

TEST(WorkfileFiles, OpeningReadsCreatesOrReportsAnAccessError) {
  TempDir dir;
  int stamps = 0;
  const auto takeStamp = [&stamps] {
    ++stamps;
    return StampWords{10350, 18607};
  };
  Workfile workfile;

  // Before the first open even the empty name is not open.
  workfile.SelectedName = "";
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), workfile, takeStamp), OpenOutcome::Created);
  EXPECT_EQ(workfile.OpenName, "");
  EXPECT_EQ(ReadWholeFile(dir / ".kbw")->size(), 48u);
  EXPECT_FALSE(fs::exists(dir / ".bak"));
  EXPECT_EQ(stamps, 1);
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), workfile, takeStamp), OpenOutcome::AlreadyOpen);

  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), OpenAs(TableOf(3), "Cards")).Ok());
  workfile.SelectedName = "Cards";
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), workfile, takeStamp), OpenOutcome::Opened);
  EXPECT_TRUE(SameTable(workfile, TableOf(3)));
  EXPECT_EQ(stamps, 1);

  workfile.SelectedName = "CON";
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), workfile, takeStamp), OpenOutcome::AccessError);
  EXPECT_EQ(workfile.OpenName, "CON");
  EXPECT_EQ(workfile.CardCount, 0);
  EXPECT_EQ(workfile.CurrentPosition, 0);
  EXPECT_EQ(workfile.Slot(1), MakeEndMarker(10350, 18607));

  workfile.SelectedName = "full";
  const WriteStepHook diskFull = [](WriteStep, const fs::path&) { return ENOSPC; };
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), workfile, takeStamp, diskFull), OpenOutcome::AccessError);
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

  const std::vector<std::string> expected = {"",
                                             "A",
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

TEST(WorkfileName, NamesMatchIgnoringTheCaseOfWindows1250Letters) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"Newfile", "NEWFILE", true},
      {"árvíztűrő", "ÁRVÍZTŰRŐ", true},
      {"Łódź", "łÓDŹ", true},
      {"Šťastný", "šŤASTNÝ", true},
      {"ß", "ß", true},
      {"a×b", "a÷b", false},
      {"Newfile", "Newfile2", false},
      {"日本", "中国", false},
      {"日本", "日本", true},
      {"?", "日", false},
      {"", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SameNameIgnoringCase(c.a, c.b), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace kb::store
