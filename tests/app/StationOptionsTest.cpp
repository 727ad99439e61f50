#include <gtest/gtest.h>

#include <cerrno>

#include "app/StationOptions.h"
#include "app/StationWindow.h"
#include "store/TestFiles.h"
#include "support/TestWindow.h"

namespace kb::app {
namespace {

namespace fs = std::filesystem;
using Kind = StationFileProblem::Kind;
using store::ReadStatus;
using store::testing::TempDir;
using store::testing::WriteRawFile;

// The file QSettings wrote with the window's options as they were.
constexpr std::string_view kQSettingsFile =
    "[station]\nadvance_serial=true\nauto_program=false\njournal=false\n"
    "refuse_recorded_serial=true\n";

TEST(StationOptions, AFileQSettingsWroteReadsAsBeforeAndIsWrittenTheSame) {
  TempDir dir;
  const fs::path file = StationOptionsFile(dir.Path());
  EXPECT_EQ(file, dir / "Keyburn.ini");
  const StationFileRead missing = ReadStationOptions(file);
  EXPECT_EQ(missing.status, ReadStatus::Missing);
  EXPECT_EQ(missing.options, StationOptions{});
  EXPECT_TRUE(missing.problems.empty());

  WriteRawFile(file, kQSettingsFile);
  const StationFileRead read = ReadStationOptions(file);
  EXPECT_EQ(read.status, ReadStatus::Read);
  const StationOptions expected{
      .advanceSerial = true, .refuseRecordedSerial = true, .journal = false};
  EXPECT_EQ(read.options, expected);
  EXPECT_TRUE(read.problems.empty());

  fs::remove(file);
  ASSERT_TRUE(WriteStationOptions(file, expected).Ok());
  EXPECT_EQ(store::ReadWholeFile(file), std::string(kQSettingsFile));
}

TEST(StationOptions, TheLineSectionIsReadCheckedAndWrittenBack) {
  TempDir dir;
  const fs::path file = StationOptionsFile(dir.Path());
  WriteRawFile(file,
               "[line]\nregistry=Driver=PostgreSQL Unicode;Server=db;Database=keyburn\n"
               "station=North-7\nfailed_serial=discard\ncolour=blue\n\n[station]\n"
               "journal=true\n");
  StationFileRead read = ReadStationOptions(file);
  EXPECT_EQ(read.options.registry, "Driver=PostgreSQL Unicode;Server=db;Database=keyburn");
  EXPECT_EQ(read.options.stationName, "North-7");
  EXPECT_TRUE(read.options.discardFailedSerial);
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_EQ(read.problems[0], (StationFileProblem{Kind::UnknownKey, 5, "colour", {}}));

  // A change in the Station window keeps the line's options.
  read.options.autoProgram = true;
  ASSERT_TRUE(WriteStationOptions(file, read.options).Ok());
  const StationFileRead again = ReadStationOptions(file);
  EXPECT_EQ(again.options, read.options);
  EXPECT_TRUE(again.problems.empty());

  WriteRawFile(file, "[line]\nregistry=LineDsn\nfailed_serial=drop\n");
  read = ReadStationOptions(file);
  EXPECT_FALSE(read.options.discardFailedSerial);
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_EQ(read.problems[0].kind, Kind::BadValue);
  EXPECT_EQ(read.problems[0].key, "failed_serial");
}

TEST(StationOptions, OnlyTrueAndFalseAreValuesAnythingElseKeepsTheDefaultAndIsNamed) {
  TempDir dir;
  const fs::path file = StationOptionsFile(dir.Path());
  WriteRawFile(file,
               "[station]\n"
               "advance_serial=no\n"            // 2: would have read as true
               "auto_program=1\n"               // 3
               "journal=off\n"                  // 4: would have read as true anyway
               "refuse_recorded_serial=TRUE\n"  // 5
               "advance_seriall=true\n"         // 6: a typing mistake
               "just words\n"                   // 7
               "[line]\n"
               "anything=else\n"  // 9: the line's section is Keyburn's too
               "[other]\n"
               "anything=else\n");
  const StationFileRead read = ReadStationOptions(file);
  EXPECT_EQ(read.status, ReadStatus::Read);
  EXPECT_EQ(read.options, StationOptions{});
  const std::vector<StationFileProblem> expected = {
      {Kind::BadValue, 2, "advance_serial", "no", false},
      {Kind::BadValue, 3, "auto_program", "1", false},
      {Kind::BadValue, 4, "journal", "off", true},
      {Kind::BadValue, 5, "refuse_recorded_serial", "TRUE", false},
      {Kind::UnknownKey, 6, "advance_seriall", {}, false},
      {Kind::BadLine, 7, {}, {}, false},
      {Kind::UnknownKey, 9, "anything", {}, false},
  };
  EXPECT_EQ(read.problems, expected);
}

TEST(StationOptions, AFileTooLargeOrUnreadableIsNotReadAtAll) {
  TempDir dir;
  const fs::path file = StationOptionsFile(dir.Path());
  std::string large(kQSettingsFile);
  large.resize(kMaxStationFileBytes + 1, '\n');
  WriteRawFile(file, large);
  StationFileRead read = ReadStationOptions(file);
  EXPECT_EQ(read.status, ReadStatus::TooLarge);
  EXPECT_EQ(read.options, StationOptions{});
  large.resize(kMaxStationFileBytes);
  WriteRawFile(file, large);
  EXPECT_EQ(ReadStationOptions(file).options.journal, false) << "64 KiB is still read";

  fs::remove(file);
  fs::create_directory(file);
  read = ReadStationOptions(file);
  EXPECT_EQ(read.status, ReadStatus::NotAFile);
  EXPECT_EQ(read.options, StationOptions{});
}

TEST(StationOptions, WritingKeepsOnlyKeyburnsOwnKeysAndReportsAFailure) {
  TempDir dir;
  const fs::path file = StationOptionsFile(dir.Path());
  WriteRawFile(file, "[station]\njournal=true\nstray=1\n[other]\nkey=value\n" +
                         std::string(10000, '#') + "\n");
  ASSERT_TRUE(WriteStationOptions(file, StationOptions{.autoProgram = true}).Ok());
  EXPECT_EQ(store::ReadWholeFile(file),
            "[station]\nadvance_serial=false\nauto_program=true\njournal=true\n"
            "refuse_recorded_serial=false\n");

  const store::WriteStepHook full = [](store::WriteStep, const fs::path&) { return ENOSPC; };
  EXPECT_EQ(WriteStationOptions(file, StationOptions{}, full).error,
            "Cannot write \"Keyburn.ini\": No space left on device");
  EXPECT_EQ(ReadStationOptions(file).options.autoProgram, true) << "the file is left as it was";

  // The pace is written only when it is not the default, so the file above stays as it was.
  ASSERT_TRUE(WriteStationOptions(file, StationOptions{.pace = Pace::Device}).Ok());
  EXPECT_EQ(store::ReadWholeFile(file),
            "[station]\nadvance_serial=false\nauto_program=false\njournal=true\npace=device\n"
            "refuse_recorded_serial=false\n");
  EXPECT_EQ(ReadStationOptions(file).options.pace, Pace::Device);
}

// Start-up reads the options into the window and says what it could not take.
TEST(StationOptions, StartUpTakesTheOptionsAndNamesWhatItCouldNotTake) {
  const struct {
    const char* what;
    std::string file;  // empty: no file
    StationOptions options;
    const char* panel;  // empty: nothing said
    const char* hint;
  } kCases[] = {
      {"no file", "", {}, "", ""},
      {"as QSettings wrote it",
       std::string(kQSettingsFile),
       {.advanceSerial = true, .refuseRecordedSerial = true, .journal = false},
       "",
       ""},
      {"a value that is no value",
       "[station]\njournal=no\nauto_program=true\n",
       {.autoProgram = true},
       "CHECK Keyburn.ini",
       "Keyburn.ini line 2: journal=no is neither true nor false; journal stays true."},
      {"a failed serial neither reused nor discarded",
       "[line]\nfailed_serial=drop\n",
       {},
       "CHECK Keyburn.ini",
       "Keyburn.ini line 2: failed_serial=drop is neither reuse nor discard; failed_serial "
       "stays reuse."},
      {"the batch at the device's pace",
       "[station]\npace=device\n",
       {.pace = Pace::Device},
       "",
       ""},
      {"a pace that is no pace",
       "[station]\npace=fast\n",
       {},
       "CHECK Keyburn.ini",
       "Keyburn.ini line 2: pace=fast is neither spec nor device; pace stays spec."},
      {"too large",
       std::string(kMaxStationFileBytes + 1, ';'),
       {},
       "Keyburn.ini NOT READ",
       "Keyburn.ini is larger than 64 KiB and no options file: every option has its default. A "
       "change in the Station window keeps it aside as Keyburn.ini.damaged first."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    testing::TestWindow w;
    if (!c.file.empty()) WriteRawFile(StationOptionsFile(w.dir.Path()), c.file);
    w.Start();
    EXPECT_EQ(w->Station.options, c.options);
    if (*c.panel == '\0') {
      EXPECT_TRUE(w->Messages.PendingNotices.empty());
      EXPECT_EQ(w->Tsht.Interval(), 100);
      continue;
    }
    EXPECT_EQ(w->Pmsg.Caption(), c.panel);
    EXPECT_EQ(w->Pmsg.Hint(), c.hint);
    EXPECT_EQ(w->Messages.PendingNotices.size(), 1u) << "said again once the run is idle";
    EXPECT_EQ(w->Tsht.Interval(), 3000) << "the run's first text waits for it to be read";
  }
}

// A Keyburn.ini that was not read is never written over: the Station window's first change
// keeps it aside, byte for byte, as a damaged workfile is kept, and says where; only then
// is the new file written. When it cannot be kept, nothing is written.
TEST(StationOptions, AFileThatWasNotReadIsKeptAsideBeforeTheStationWindowWrites) {
  std::string large = "[line]\nregistry=DSN=line\n";
  large.resize(kMaxStationFileBytes + 1, ';');
  const struct {
    const char* what;
    bool folder;         // Keyburn.ini is a folder with a file in it, else too large
    int damagedBefore;   // Keyburn.ini.damaged, .damaged2, ... there already
    const char* keptAs;  // empty: it cannot be kept
  } kCases[] = {
      {"too large", false, 1, "Keyburn.ini.damaged2"},
      {"a folder", true, 0, "Keyburn.ini.damaged"},
      {"no free name to keep it under", false, 99, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    testing::TestWindow w;
    const fs::path file = StationOptionsFile(w.dir.Path());
    if (c.folder) {
      fs::create_directory(file);
      WriteRawFile(file / "inside", "mine");
    } else {
      WriteRawFile(file, large);
    }
    for (int n = 1; n <= c.damagedBefore; ++n)
      WriteRawFile(w.dir.Path() / ("Keyburn.ini.damaged" + (n == 1 ? "" : std::to_string(n))),
                   "older");
    w.Start();

    w->StationForm().Open();
    w->StationForm().AdvanceSerial.Click();
    EXPECT_TRUE(w->Station.options.advanceSerial) << "in force either way";
    if (*c.keptAs == '\0') {
      EXPECT_EQ(w->Pmsg.Caption(), "CANNOT SAVE FILE");
      EXPECT_EQ(w->Pmsg.Hint(),
                "Cannot write \"Keyburn.ini\": it was not read at start and could not be kept "
                "aside");
      EXPECT_EQ(store::ReadWholeFile(file, 2 * kMaxStationFileBytes), large);
      continue;
    }
    EXPECT_EQ(w->Pmsg.Caption(), "OLD Keyburn.ini KEPT");
    EXPECT_EQ(w->Pmsg.Hint(), "Keyburn.ini was not read at start: it is kept as " +
                                  std::string(c.keptAs) +
                                  ". A new Keyburn.ini holds the options of the Station window.");
    const fs::path keptAs = w.dir.Path() / c.keptAs;
    if (c.folder) {
      EXPECT_EQ(store::ReadWholeFile(keptAs / "inside"), "mine");
    } else {
      EXPECT_EQ(store::ReadWholeFile(keptAs, 2 * kMaxStationFileBytes), large);
      EXPECT_EQ(store::ReadWholeFile(w.dir.Path() / "Keyburn.ini.damaged"), "older");
    }
    EXPECT_EQ(ReadStationOptions(file).options, (StationOptions{.advanceSerial = true}));

    // The file is the window's own now: the next change writes it again, keeping nothing.
    w->StationForm().AdvanceSerial.Click();
    EXPECT_EQ(ReadStationOptions(file).options, StationOptions{});
    EXPECT_FALSE(fs::exists(w.dir.Path() / "Keyburn.ini.damaged3"));
    if (c.folder) {
      EXPECT_FALSE(fs::exists(w.dir.Path() / "Keyburn.ini.damaged2"));
    }
  }
}

TEST(StationOptions, TheNoticeSpeaksTheLanguageAndCutsALongList) {
  testing::TestWindow w;
  std::string file = "[station]\njournal=" + std::string(40, 'x') + "\n";
  for (int i = 0; i < 8; ++i) file += "unknown" + std::to_string(i) + "=true\n";
  WriteRawFile(StationOptionsFile(w.dir.Path()), file);
  std::string german =
      "ZORVAN HCS410 PROGRAMMER.     \r\n210101100 001X00000000000X0000000000000000\r\n";
  for (int line = 3; line <= 13; ++line) german += "\r\n";
  WriteRawFile(w.dir.Path() / "HcsStart.txt", german);
  w.Start();
  EXPECT_EQ(w->Pmsg.Caption(), "Keyburn.ini PRÜFEN");
  EXPECT_EQ(w->Pmsg.Hint(),
            "Keyburn.ini Zeile 2: journal=" + std::string(32, 'x') +
                "... ist weder true noch false; journal bleibt true. "
                "Keyburn.ini Zeile 3: unknown0 ist keine Option von Keyburn und wird übergangen. "
                "Keyburn.ini Zeile 4: unknown1 ist keine Option von Keyburn und wird übergangen. "
                "Keyburn.ini Zeile 5: unknown2 ist keine Option von Keyburn und wird übergangen. "
                "Keyburn.ini Zeile 6: unknown3 ist keine Option von Keyburn und wird übergangen. "
                "...");
}

}  // namespace
}  // namespace kb::app
