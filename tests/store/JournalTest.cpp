// The journal: RFC 4180 lines with the local time and its offset, a header in a new
// file, appending that never touches what is there, and failures reported.
#include <gtest/gtest.h>

#include <cerrno>

#include "store/CsvField.h"
#include "store/Journal.h"
#include "store/TestFiles.h"

namespace kb::store {
namespace {

using testing::TempDir;
using testing::WriteRawFile;

JournalEntry Entry(std::string result = "ok") {
  JournalEntry entry;
  entry.time = {2026, 12, 14, 9, 5, 3};
  entry.utcOffsetMinutes = 60;
  entry.action = "program";
  entry.result = std::move(result);
  entry.verify = "match";
  entry.ser0 = "1239";
  entry.ser1 = "0042";
  entry.config = "12A0";
  entry.key1Method = "Normal";
  entry.key2Method = "Simple";
  entry.key1Check = "1FD0";
  entry.key2Check = "4DF7";
  entry.workfile = "Newfile";
  entry.port = "COM2";
  return entry;
}

std::string Read(const std::filesystem::path& path) { return ReadWholeFile(path).value_or("?"); }

TEST(Journal, LinesAreRfc4180WithTheLocalTimeAndItsOffset) {
  EXPECT_EQ(FormatJournalLine(Entry()),
            "2026-12-14T09:05:03+01:00,program,ok,match,1239,0042,12A0,Normal,Simple,1FD0,4DF7,"
            "Newfile,COM2\r\n");
  for (const auto& [offset, text] :
       {std::pair{0, "+00:00"}, std::pair{-210, "-03:30"}, std::pair{345, "+05:45"}})
    EXPECT_EQ(IsoLocalTime({2026, 1, 2, 23, 59, 59}, offset),
              std::string("2026-01-02T23:59:59") + text);
  for (const auto& [field, quoted] :
       {std::pair{"plain", "plain"}, std::pair{"a,b", "\"a,b\""},
        std::pair{"say \"hi\"", "\"say \"\"hi\"\"\""},
        std::pair{"two\r\nlines", "\"two\r\nlines\""}, std::pair{"Műszak", "Műszak"}})
    EXPECT_EQ(CsvField(field), quoted) << field;
}

TEST(Journal, ATextFieldThatASpreadsheetWouldReadAsAFormulaIsWrittenAsText) {
  JournalEntry entry = Entry("abandoned");
  entry.workfile = "=1+2 Győr";
  entry.port = "@COM2";
  EXPECT_EQ(FormatJournalLine(entry),
            "2026-12-14T09:05:03+01:00,program,abandoned,match,1239,0042,12A0,Normal,Simple,"
            "1FD0,4DF7,\"'=1+2 Győr\",\"'@COM2\"\r\n");
}

TEST(Journal, ANewFileGetsTheHeaderAndLinesAreOnlyEverAppended) {
  TempDir dir;
  const auto path = dir / "Journal-2026-12.csv";
  ASSERT_TRUE(AppendJournalEntry(dir.Path(), Entry("ok")).Ok());
  const std::string first = Read(path);
  EXPECT_EQ(first, std::string(kJournalHeader) + FormatJournalLine(Entry("ok")));
  ASSERT_TRUE(AppendJournalEntry(dir.Path(), Entry("12 CARD PROGRAM ERROR")).Ok());
  EXPECT_EQ(Read(path), first + FormatJournalLine(Entry("12 CARD PROGRAM ERROR")));

  // The month of the attempt names the file.
  JournalEntry january = Entry();
  january.time = {2027, 1, 1, 0, 0, 0};
  ASSERT_TRUE(AppendJournalEntry(dir.Path(), january).Ok());
  EXPECT_EQ(Read(dir / "Journal-2027-01.csv"),
            std::string(kJournalHeader) + FormatJournalLine(january));
  EXPECT_EQ(Read(path), first + FormatJournalLine(Entry("12 CARD PROGRAM ERROR")));
}

TEST(Journal, ALineTornByACrashIsClosedBeforeTheNextOne) {
  TempDir dir;
  const std::string torn = std::string(kJournalHeader) + "2026-12-14T09:00:00+01:00,prog";
  WriteRawFile(dir / "Journal-2026-12.csv", torn);
  ASSERT_TRUE(AppendJournalEntry(dir.Path(), Entry()).Ok());
  EXPECT_EQ(Read(dir / "Journal-2026-12.csv"), torn + "\r\n" + FormatJournalLine(Entry()));
}

TEST(Journal, AFailedWriteOrFlushIsReportedWithTheFileName) {
  for (const WriteStep failing : {WriteStep::WriteBytes, WriteStep::Flush}) {
    TempDir dir;
    const WriteResult result = AppendJournalEntry(
        dir.Path(), Entry(), [failing](WriteStep step, const std::filesystem::path&) {
          return step == failing ? ENOSPC : 0;
        });
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("Journal-2026-12.csv"), std::string::npos) << result.error;
  }
  // A directory that is not there cannot take the file.
  TempDir dir;
  EXPECT_FALSE(AppendJournalEntry(dir / "missing", Entry()).Ok());
}

}  // namespace
}  // namespace kb::store
