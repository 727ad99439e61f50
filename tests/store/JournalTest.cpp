// The journal: RFC 4180 lines with the local time and its offset, a header in a new
// file, appending that never touches what is there, and failures reported.
#include <gtest/gtest.h>

#include <cerrno>

#include "store/CsvField.h"
#include "store/CsvRecords.h"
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
  JournalWriter journal;
  const auto path = dir / "Journal-2026-12.csv";
  ASSERT_TRUE(journal.Append(dir.Path(), Entry("ok")).written.Ok());
  const std::string first = Read(path);
  EXPECT_EQ(first, std::string(kJournalHeader) + FormatJournalLine(Entry("ok")));
  ASSERT_TRUE(journal.Append(dir.Path(), Entry("12 CARD PROGRAM ERROR")).written.Ok());
  EXPECT_EQ(Read(path), first + FormatJournalLine(Entry("12 CARD PROGRAM ERROR")));

  // The month of the attempt names the file.
  JournalEntry january = Entry();
  january.time = {2027, 1, 1, 0, 0, 0};
  ASSERT_TRUE(journal.Append(dir.Path(), january).written.Ok());
  EXPECT_EQ(Read(dir / "Journal-2027-01.csv"),
            std::string(kJournalHeader) + FormatJournalLine(january));
  EXPECT_EQ(Read(path), first + FormatJournalLine(Entry("12 CARD PROGRAM ERROR")));
}

// A write cut short (a full disk, a power loss, a file-size limit) leaves the file ending
// anywhere. After the next append the whole file is RFC 4180 with the header as its first
// line, and every line that was whole before is still there, unchanged.
TEST(Journal, AfterATornWriteTheNextAppendLeavesAWholeFileWithItsHeader) {
  const std::string header(kJournalHeader);
  const std::string line1 = FormatJournalLine(Entry("ok"));
  const std::string line2 = FormatJournalLine(Entry("12 CARD PROGRAM ERROR"));
  // Lines with quoted fields: a workfile name with a comma, a text with quotes in it, a
  // text with a CR in it.
  JournalEntry quoting = Entry("started");
  quoting.workfile = "=1+2 Győr, Hall 2";
  const std::string quoted = FormatJournalLine(quoting);
  quoting.workfile = "say \"hi\"";
  const std::string doubled = FormatJournalLine(quoting);
  quoting.workfile = "two\rlines";
  const std::string withCr = FormatJournalLine(quoting);
  const auto upTo = [](const std::string& line, std::string_view through) {
    return line.substr(0, line.find(through) + through.size());
  };
  struct Cut {
    const char* name;
    std::string bytes;  // the file as the cut left it
    int wholeLines;     // lines after the header that were whole before the append
    bool keptAside;     // the file is kept as .damaged and a new one begun
  };
  const Cut cuts[] = {
      {"inside a line", header + line1 + line2.substr(0, 30), 1, false},
      {"right after a line's CR", header + line1 + line2.substr(0, line2.size() - 1), 1, false},
      {"after a whole line", header + line1, 1, false},
      {"inside a quoted field", header + line1 + upTo(quoted, "Győr,"), 1, false},
      {"between the quotes of a doubled quote", header + line1 + upTo(doubled, "say \""), 1, false},
      {"after a doubled quote", header + line1 + upTo(doubled, "say \"\""), 1, false},
      {"right after a CR inside quotes", header + line1 + upTo(withCr, "two\r"), 1, false},
      {"right after a closing quote", header + line1 + upTo(quoted, "Hall 2\""), 1, false},
      {"inside the header", header.substr(0, 5), 0, false},
      {"right after the header's CR", header.substr(0, header.size() - 1), 0, false},
      {"inside the header, lines after it", header.substr(0, 5) + "\r\n" + line1, 0, true},
      {"not a journal at all", "something else\r\n", 0, true},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.name);
    TempDir dir;
    const auto path = dir / "Journal-2026-12.csv";
    WriteRawFile(path, cut.bytes);
    JournalWriter journal;
    const JournalAppend appended = journal.Append(dir.Path(), Entry("19 WRONG TRANSPORT CODE"));
    ASSERT_TRUE(appended.written.Ok()) << appended.written.error;

    const std::string after = Read(path);
    const auto records = ParseCsvText(after);
    ASSERT_TRUE(records.has_value()) << after;
    ASSERT_FALSE(records->empty());
    EXPECT_EQ(records->front(), *ParseCsvRecord(header.substr(0, header.size() - 2)));
    // The header, the whole lines from before, at most the torn line closed, the new line.
    const std::string before = header + line1;
    if (!cut.keptAside) {
      if (cut.wholeLines > 0) {
        EXPECT_TRUE(after.starts_with(before)) << after;
      }
      EXPECT_TRUE(after.ends_with(FormatJournalLine(Entry("19 WRONG TRANSPORT CODE"))));
      EXPECT_TRUE(appended.damagedKeptAs.empty());
    } else {
      EXPECT_EQ(after, header + FormatJournalLine(Entry("19 WRONG TRANSPORT CODE")));
      EXPECT_EQ(appended.damagedKeptAs, dir / "Journal-2026-12.csv.damaged");
      EXPECT_EQ(Read(dir / "Journal-2026-12.csv.damaged"), cut.bytes);
    }
    EXPECT_EQ(after.find("\r\r"), std::string::npos) << after;
  }
}

TEST(Journal, LinesTheDiskRefusesAreKeptAndWrittenInOrderLater) {
  TempDir dir;
  JournalWriter journal;
  int refusals = 2;
  const WriteStepHook fullDisk = [&refusals](WriteStep step, const std::filesystem::path&) {
    return step == WriteStep::WriteBytes && refusals-- > 0 ? ENOSPC : 0;
  };
  const JournalAppend first = journal.Append(dir.Path(), Entry("a"), fullDisk);
  EXPECT_FALSE(first.written.Ok());
  EXPECT_NE(first.written.error.find("Journal-2026-12.csv"), std::string::npos)
      << first.written.error;
  EXPECT_EQ(journal.Kept(), 1);
  // Still refused: the new line waits behind the old one.
  EXPECT_FALSE(journal.Append(dir.Path(), Entry("b"), fullDisk).written.Ok());
  EXPECT_EQ(journal.Kept(), 2);
  EXPECT_TRUE(journal.Append(dir.Path(), Entry("c"), fullDisk).written.Ok());
  EXPECT_EQ(journal.Kept(), 0);
  EXPECT_EQ(Read(dir / "Journal-2026-12.csv"),
            std::string(kJournalHeader) + FormatJournalLine(Entry("a")) +
                FormatJournalLine(Entry("b")) + FormatJournalLine(Entry("c")));

  // A failed flush leaves the line in the file: it is reported, not written twice.
  const JournalAppend unflushed =
      journal.Append(dir.Path(), Entry("d"), [](WriteStep step, const std::filesystem::path&) {
        return step == WriteStep::Flush ? EIO : 0;
      });
  EXPECT_FALSE(unflushed.written.Ok());
  EXPECT_TRUE(unflushed.reachedFile);
  EXPECT_EQ(journal.Kept(), 0);
  EXPECT_TRUE(journal.WriteKept(dir.Path()).written.Ok());
  EXPECT_TRUE(Read(dir / "Journal-2026-12.csv")
                  .ends_with(FormatJournalLine(Entry("c")) + FormatJournalLine(Entry("d"))));

  // A folder that is not there cannot take the file.
  JournalWriter elsewhere;
  EXPECT_FALSE(elsewhere.Append(dir / "missing", Entry()).written.Ok());
  EXPECT_EQ(elsewhere.Kept(), 1);
}

}  // namespace
}  // namespace kb::store
