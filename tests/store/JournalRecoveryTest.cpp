// Reading the journal back for an action that was started and never given an outcome,
// and reading CSV back as RFC 4180 does.
#include <gtest/gtest.h>

#include "store/CsvRecords.h"
#include "store/JournalRecovery.h"
#include "store/TestFiles.h"

namespace kb::store {
namespace {

using testing::TempDir;
using testing::WriteRawFile;

std::string Line(std::string_view workfile, std::string_view result, std::string_view ser0 = "1234",
                 std::string_view action = "program") {
  JournalEntry entry;
  entry.time = {2026, 12, 14, 9, 5, 3};
  entry.action = action;
  entry.result = result;
  entry.ser0 = ser0;
  entry.ser1 = "0042";
  entry.config = "12A0";
  entry.workfile = workfile;
  entry.port = "COM2";
  return FormatJournalLine(entry);
}

TEST(CsvRecords, QuotedFieldsReadBackAndMangledLinesAreRefused) {
  EXPECT_EQ(ParseCsvRecord("a,\"b,c\",\"say \"\"hi\"\"\",,\"x\r\ny\""),
            (CsvRecord{"a", "b,c", "say \"hi\"", "", "x\r\ny"}));
  for (const char* bad : {"a\rb", "a\nb", "a\"b", "\"open", "\"a\"b"})
    EXPECT_FALSE(ParseCsvRecord(bad).has_value()) << bad;
  EXPECT_EQ(ParseCsvText("a,b\r\nc\r\n")->size(), 2u);
  for (const char* bad : {"a,b", "a\r\r\n", "a\n"})
    EXPECT_FALSE(ParseCsvText(bad).has_value()) << bad;
}

TEST(JournalRecovery, OnlyAStartedLineWithNoOutcomeAfterItIsUnfinished) {
  const std::string header(kJournalHeader);
  struct Case {
    const char* name;
    std::string journal;
    const char* unfinishedSer0;  // nullptr: nothing unfinished
    bool closed = false;         // said before: the last line is "interrupted"
  };
  const Case cases[] = {
      {"started, then its outcome", header + Line("W", "started") + Line("W", "ok"), nullptr},
      {"started, no outcome", header + Line("W", "ok", "1111") + Line("W", "started"), "1234"},
      {"another workfile's lines after it",
       header + Line("W", "started") + Line("Other", "started", "9999") + Line("Other", "ok"),
       "1234"},
      {"its outcome torn by a crash",
       header + Line("W", "started") + "2026-12-14T09:05:09+01:00,pro", "1234"},
      {"already closed as interrupted", header + Line("W", "started") + Line("W", "interrupted"),
       "1234", true},
      {"no line of this workfile", header + Line("Other", "started"), nullptr},
      {"a name that needs quoting", header + Line("a,b", "started"), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteRawFile(dir / "Journal-2026-12.csv", c.journal);
    const auto unfinished = FindUnfinishedAttempt(dir.Path(), "W");
    ASSERT_EQ(unfinished.has_value(), c.unfinishedSer0 != nullptr);
    if (!unfinished) continue;
    EXPECT_EQ(unfinished->fileName, "Journal-2026-12.csv");
    EXPECT_EQ(unfinished->startedAt, "2026-12-14T09:05:03+00:00");
    EXPECT_EQ(unfinished->entry.ser0, c.unfinishedSer0);
    EXPECT_EQ(unfinished->entry.ser1, "0042");
    EXPECT_EQ(unfinished->entry.action, "program");
    EXPECT_EQ(unfinished->closed, c.closed);
    EXPECT_EQ(unfinished->entry.workfile, "W");
  }
  // Names that CSV quotes are matched as the journal wrote them.
  TempDir dir;
  WriteRawFile(dir / "Journal-2026-12.csv", header + Line("a,b", "started"));
  EXPECT_TRUE(FindUnfinishedAttempt(dir.Path(), "a,b").has_value());
}

TEST(JournalRecovery, TheMonthBeforeIsSearchedAndALongJournalIsReadFromItsEnd) {
  const std::string header(kJournalHeader);
  TempDir dir;
  // Killed on the last day of November; December's journal holds another workfile's lines.
  WriteRawFile(dir / "Journal-2026-11.csv", header + Line("W", "started", "0777", "delete"));
  WriteRawFile(dir / "Journal-2026-12.csv", header + Line("Other", "ok"));
  // An older month, and a kept damaged journal, are not looked at.
  WriteRawFile(dir / "Journal-2026-10.csv", header + Line("V", "started"));
  WriteRawFile(dir / "Journal-2026-12.csv.damaged", header + Line("U", "started"));
  const auto unfinished = FindUnfinishedAttempt(dir.Path(), "W");
  ASSERT_TRUE(unfinished.has_value());
  EXPECT_EQ(unfinished->fileName, "Journal-2026-11.csv");
  EXPECT_EQ(unfinished->entry.action, "delete");
  EXPECT_EQ(unfinished->entry.ser0, "0777");
  EXPECT_FALSE(FindUnfinishedAttempt(dir.Path(), "V").has_value());
  EXPECT_FALSE(FindUnfinishedAttempt(dir.Path(), "U").has_value());

  // Thousands of lines (several blocks of reading) after the started one, and lines that
  // straddle the blocks: the last line of W is still found.
  std::string busy = header + Line("W", "ok") + Line("W", "started", "ABCD");
  for (int i = 0; i < 3000; ++i) busy += Line("Other" + std::to_string(i % 7), "ok");
  WriteRawFile(dir / "Journal-2026-12.csv", busy);
  const auto found = FindUnfinishedAttempt(dir.Path(), "W");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->entry.ser0, "ABCD");
}

}  // namespace
}  // namespace kb::store
