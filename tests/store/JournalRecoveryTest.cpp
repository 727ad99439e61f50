// Reading the journal back for an action that was started and never given an outcome,
// for the serials a card may hold (with the journal's index and without it), and reading
// CSV back as RFC 4180 does.
#include <gtest/gtest.h>

#include <cerrno>
#include <limits>

#include "store/AtomicFile.h"
#include "store/CsvRecords.h"
#include "store/JournalRecovery.h"
#include "store/TestFiles.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteRawFile;
using Serials = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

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

// --- The serials a card may hold -------------------------------------------------------

constexpr const char* kNovember = "Journal-2026-11.csv";
constexpr const char* kDecember = "Journal-2026-12.csv";
// An index step no journal of these tests reaches, and one every journal reaches.
constexpr std::size_t kNeverIndex = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kAlwaysIndex = 1;

// The serials with these SER_0 and the SER_1 of Line(), in the order the search gives.
Serials With(std::initializer_list<std::uint16_t> ser0s) {
  Serials serials;
  for (const std::uint16_t ser0 : ser0s) serials.emplace_back(ser0, 0x0042);
  std::sort(serials.begin(), serials.end());
  return serials;
}

std::string Lines(std::string_view workfile, std::string_view result, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += Line(workfile, result, "0001");
  return lines;
}

fs::path IndexOf(const TempDir& dir, const std::string& journal) {
  return dir / (journal + ".index");
}

// What FindUnfinishedAttempt gives, in short: "none", or its file, SER_0 and result.
std::string Unfinished(const fs::path& dir, std::string_view workfile) {
  const auto found = FindUnfinishedAttempt(dir, workfile);
  return found ? found->fileName + " " + found->entry.ser0 + " " + found->entry.result : "none";
}

// What both searches give in a folder of their own that holds copies of the journals and
// no index: every line read.
struct EveryLine {
  Serials serials;
  std::string unfinished;
};
EveryLine ReadingEveryLine(const TempDir& dir, std::string_view workfile) {
  TempDir copy;
  for (const char* name : {kNovember, kDecember})
    if (fs::exists(dir / name)) fs::copy_file(dir / name, copy / name);
  return {SerialsCardsMayHold(copy.Path(), workfile, {}, kNeverIndex),
          Unfinished(copy.Path(), workfile)};
}

TEST(JournalRecovery, ACardMayHoldASerialWhoseLastLineMayHaveWrittenIt) {
  const std::string header(kJournalHeader);
  const std::string refused = "12 CARD PROGRAM ERROR";
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::string>> journals;
    Serials expected;
  };
  const Case cases[] = {
      {"done, started, interrupted, a run error, a modify",
       {{kDecember, header + Line("W", "ok", "1111") + Line("W", "started", "2222") +
                        Line("W", "interrupted", "3333") +
                        Line("W", "45 SERIAL COMMUNICATION ERROR", "4444") +
                        Line("W", "ok", "5555", "modify")}},
       With({0x1111, 0x2222, 0x3333, 0x4444, 0x5555})},
      {"refusals and the programmer's own failures leave what came before",
       {{kDecember, header + Line("W", "ok", "1111") + Line("W", refused, "1111") +
                        Line("W", refused, "2222") + Line("W", "19 X", "3333") +
                        Line("W", "130 X", "3333") + Line("W", "I", "3333") +
                        Line("W", "NO CARD IN THE PROGRAMMER", "4444")}},
       With({0x1111})},
      {"a delete clears, a failed one does not, a program after it counts again",
       {{kDecember, header + Line("W", "ok", "1111") + Line("W", "ok", "1111", "delete") +
                        Line("W", "ok", "2222") + Line("W", refused, "2222", "delete") +
                        Line("W", "ok", "3333") + Line("W", "ok", "3333", "delete") +
                        Line("W", "started", "3333")}},
       With({0x2222, 0x3333})},
      {"only the workfile's own lines",
       {{kDecember, header + Line("Other", "ok", "1111") + Line("W2", "started", "2222") +
                        Line("W", "ok", "3333") + Line("Other", "ok", "3333", "delete")}},
       With({0x3333})},
      {"a torn last line counts as it stands",
       {{kDecember, header + Line("W", "ok", "1111") +
                        Line("W", "started", "2222").substr(0, Line("W", "ok").size() + 3)}},
       With({0x1111, 0x2222})},
      {"a torn last line that is no whole record does not",
       {{kDecember, header + Line("W", "ok", "1111") + Line("W", "started", "2222").substr(0, 40)}},
       With({0x1111})},
      {"the month before, where the newer month has no last line of the serial",
       {{"Journal-2026-10.csv", header + Line("W", "ok", "9999")},
        {kNovember,
         header + Line("W", "ok", "1111") + Line("W", "ok", "2222") + Line("W", "ok", "3333")},
        {kDecember, header + Line("W", "ok", "1111", "delete") + Line("W", refused, "2222")}},
       With({0x2222, 0x3333})},
      {"no journal", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const auto& [name, bytes] : c.journals) WriteRawFile(dir / name, bytes);
    EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "W"), c.expected);
    // A journal this short is read whole every time: its folder gets no index.
    for (const auto& [name, bytes] : c.journals) EXPECT_FALSE(fs::exists(IndexOf(dir, name)));
  }
  // Names that CSV quotes are matched as the journal wrote them.
  TempDir dir;
  WriteRawFile(dir / kDecember,
               header + Line("a,b", "ok", "1111") + Line("=1", "ok", "2222") + Line("a", "ok"));
  EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "a,b"), With({0x1111}));
  EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "=1"), With({0x2222}));
}

TEST(JournalRecovery, TheIndexAndTheLinesAfterItFindWhatReadingEveryLineFinds) {
  const std::string header(kJournalHeader);
  const std::string refused = "12 CARD PROGRAM ERROR";
  // More than the 4 KiB at each end of the covered bytes that are checked.
  const std::string others = Lines("Other", "ok", 100);
  const std::string started2222 = Line("W", "started", "2222");
  struct Journal {
    const char* name;
    std::string before;  // when the index is made; empty: no such file yet
    std::string after;   // at the next search
  };
  struct Case {
    const char* name;
    std::vector<Journal> journals;
    Serials expected;
    const char* unfinished = "none";  // as Unfinished() gives it
  };
  const std::string ok1111 = header + Line("W", "ok", "1111");
  const Case cases[] = {
      {"lines appended after it",
       {{kDecember, ok1111 + Line("Other", "ok", "5555"),
         ok1111 + Line("Other", "ok", "5555") + Line("W", "started", "2222") +
             Line("Other", "interrupted", "6666")}},
       With({0x1111, 0x2222}),
       "Journal-2026-12.csv 2222 started"},
      {"the workfile's last line covered, other workfiles' lines after it",
       {{kDecember, ok1111 + started2222 + Line("Other", "ok", "5555"),
         ok1111 + started2222 + Line("Other", "ok", "5555") + Line("Other", "started", "6666")}},
       With({0x1111, 0x2222}),
       "Journal-2026-12.csv 2222 started"},
      {"a serial cleared by a delete after it",
       {{kDecember, ok1111 + Line("W", "ok", "2222"),
         ok1111 + Line("W", "ok", "2222") + Line("W", "ok", "1111", "delete")}},
       With({0x2222})},
      {"cleared before it, sent again after it",
       {{kDecember, ok1111 + Line("W", "ok", "1111", "delete"),
         ok1111 + Line("W", "ok", "1111", "delete") +
             Line("W", "45 SERIAL COMMUNICATION ERROR", "1111")}},
       With({0x1111})},
      {"refusals after it change nothing",
       {{kDecember, ok1111, ok1111 + Line("W", refused, "1111") + Line("W", refused, "3333")}},
       With({0x1111})},
      {"a refusal after a started line, both covered",
       {{kDecember, ok1111 + started2222 + Line("W", refused, "2222"),
         ok1111 + started2222 + Line("W", refused, "2222") + Line("Other", "ok", "5555")}},
       With({0x1111, 0x2222})},
      {"the journal cut short under it",
       {{kDecember, ok1111 + Line("W", "ok", "2222") + Line("W", "ok", "3333"), ok1111}},
       With({0x1111})},
      {"cut short, then grown past it",
       {{kDecember, ok1111 + Line("W", "ok", "2222"), ok1111 + Lines("Other", "ok", 3)}},
       With({0x1111})},
      {"replaced by a journal as long",
       {{kDecember, ok1111, header + Line("W", "ok", "5555")}},
       With({0x5555})},
      {"a long journal whose first line was replaced",
       {{kDecember, ok1111 + others, header + Line("W", "ok", "5555") + others}},
       With({0x5555})},
      {"a long journal whose last line covered was replaced",
       {{kDecember, header + others + Line("W", "ok", "1111"),
         header + others + Line("W", "ok", "5555") + Line("W", "ok", "6666")}},
       With({0x5555, 0x6666})},
      {"a torn last line left torn",
       {{kDecember, ok1111 + started2222.substr(0, started2222.size() - 2),
         ok1111 + started2222.substr(0, started2222.size() - 2)}},
       With({0x1111, 0x2222}),
       "Journal-2026-12.csv 2222 started"},
      {"a torn last line closed by the next append",
       {{kDecember, ok1111 + started2222.substr(0, started2222.size() - 1),
         ok1111 + started2222 + Line("W", "ok", "3333")}},
       With({0x1111, 0x2222, 0x3333})},
      {"a torn last line taken out by hand",
       {{kDecember, ok1111 + started2222.substr(0, started2222.size() - 2),
         ok1111 + Line("W", "ok", "3333")}},
       With({0x1111, 0x3333})},
      {"another workfile's lines, then the workfile's first after it",
       {{kDecember, header + Line("Other", "ok", "1111"),
         header + Line("Other", "ok", "1111") + Line("Other", "started", "2222") +
             Line("W", "ok", "3333")}},
       With({0x3333})},
      {"a month boundary: a late line in the month before, the new month's own",
       {{kNovember, ok1111 + Line("W", "ok", "2222") + Line("W", "ok", "3333"),
         ok1111 + Line("W", "ok", "2222") + Line("W", "ok", "3333") + Line("W", "started", "4444")},
        {kDecember, "", header + Line("W", "ok", "1111", "delete") + Line("W", refused, "2222")}},
       With({0x2222, 0x3333, 0x4444})},
      {"the new month's index clears a serial of the month before",
       {{kNovember, ok1111 + Line("W", "ok", "2222"), ok1111 + Line("W", "ok", "2222")},
        {kDecember, header + Line("W", "ok", "2222", "delete"),
         header + Line("W", "ok", "2222", "delete") + Line("W", "ok", "5555")}},
       With({0x1111, 0x5555})},
      {"the month before's last line covered, the new month without the workfile",
       {{kNovember, ok1111 + started2222 + Line("W", "interrupted", "2222"),
         ok1111 + started2222 + Line("W", "interrupted", "2222")},
        {kDecember, header + Line("Other", "ok", "5555"),
         header + Line("Other", "ok", "5555") + Line("Other", "ok", "6666")}},
       With({0x1111, 0x2222}),
       "Journal-2026-11.csv 2222 interrupted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const Journal& journal : c.journals)
      if (!journal.before.empty()) WriteRawFile(dir / journal.name, journal.before);
    (void)SerialsCardsMayHold(dir.Path(), "W", {}, kAlwaysIndex);
    for (const Journal& journal : c.journals)
      ASSERT_EQ(fs::exists(IndexOf(dir, journal.name)), !journal.before.empty()) << journal.name;
    for (const Journal& journal : c.journals) WriteRawFile(dir / journal.name, journal.after);
    const EveryLine every = ReadingEveryLine(dir, "W");
    ASSERT_EQ(every.serials, c.expected);
    ASSERT_EQ(every.unfinished, c.unfinished);
    // The index as it is, and the lines after it.
    EXPECT_EQ(Unfinished(dir.Path(), "W"), c.unfinished);
    EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "W", {}, kNeverIndex), c.expected);
    // The index rewritten from itself (or from the whole journal when it does not match)
    // and the lines after it, then that index alone.
    EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "W", {}, kAlwaysIndex), c.expected);
    EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "W", {}, kNeverIndex), c.expected);
    EXPECT_EQ(Unfinished(dir.Path(), "W"), c.unfinished);
  }
}

// Many workfiles, so that finding one searches the index's table by halves; some names
// need quoting, one is the prefix of another.
TEST(JournalRecovery, TheIndexFindsEachOfManyWorkfiles) {
  std::string journal(kJournalHeader);
  struct Expected {
    std::string name;
    Serials serials;
    std::string unfinished = "none";
  };
  std::vector<Expected> expected;
  for (int w = 0; w < 300; ++w) {
    Expected workfile{"Batch " + std::to_string(w), {}};
    if (w % 50 == 7) workfile.name += ", \"night\"";
    for (int card = 0; card <= w % 6; ++card) {
      char ser0[8];
      std::snprintf(ser0, sizeof ser0, "%04X", w * 8 + card);
      const bool started = card % 3 == 1;
      journal += Line(workfile.name, started ? "started" : "ok", ser0);
      workfile.unfinished = started ? std::string(kDecember) + " " + ser0 + " started" : "none";
      if (card % 4 == 3) {
        journal += Line(workfile.name, "ok", ser0, "delete");
        workfile.unfinished = "none";
      } else {
        workfile.serials.emplace_back(static_cast<std::uint16_t>(w * 8 + card), 0x0042);
      }
    }
    expected.push_back(std::move(workfile));
  }
  TempDir dir;
  WriteRawFile(dir / kDecember, journal);
  EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "Batch 12", {}, kAlwaysIndex), expected[12].serials);
  ASSERT_TRUE(fs::exists(IndexOf(dir, kDecember)));
  for (const Expected& workfile : expected) {
    EXPECT_EQ(SerialsCardsMayHold(dir.Path(), workfile.name, {}, kNeverIndex), workfile.serials)
        << workfile.name;
    EXPECT_EQ(Unfinished(dir.Path(), workfile.name), workfile.unfinished) << workfile.name;
  }
  EXPECT_EQ(expected[1].unfinished, "Journal-2026-12.csv 0009 started");
  for (const char* absent : {"Batch", "Batch 3000", "", "New batch"}) {
    EXPECT_EQ(SerialsCardsMayHold(dir.Path(), absent, {}, kNeverIndex), Serials{}) << absent;
    EXPECT_EQ(Unfinished(dir.Path(), absent), "none") << absent;
  }
}

// The index answers for the lines it covers: a hand's edit there that keeps the journal's
// length and the bytes checked is not seen (the one change the check misses), which shows
// that those lines are not read again. Only a line the index names as a workfile's last is
// read, and when it is not that workfile's any more, every line is.
TEST(JournalRecovery, TheLinesTheIndexCoversAreNotReadAgain) {
  const std::string before =
      std::string(kJournalHeader) + Lines("Other", "ok", 100) + Line("V", "started", "7777");
  const std::string after = Lines("Other", "ok", 100);
  TempDir dir;
  WriteRawFile(dir / kDecember,
               before + Line("W", "ok", "1111") + Line("V", "started", "3333") + after);
  ASSERT_EQ(SerialsCardsMayHold(dir.Path(), "W", {}, kAlwaysIndex), With({0x1111}));
  WriteRawFile(dir / kDecember, before + Line("W", "ok", "5555") + Line("W", "started", "3333") +
                                    after + Line("U", "ok", "2222"));
  EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "W", {}, kNeverIndex), With({0x1111}));
  EXPECT_EQ(Unfinished(dir.Path(), "W"), "none");
  const EveryLine every = ReadingEveryLine(dir, "W");
  EXPECT_EQ(every.serials, With({0x3333, 0x5555}));
  EXPECT_EQ(every.unfinished, "Journal-2026-12.csv 3333 started");
  EXPECT_EQ(Unfinished(dir.Path(), "V"), "Journal-2026-12.csv 7777 started");
}

TEST(JournalRecovery, ADamagedIndexOrAnotherJournalsIsNotBelieved) {
  const std::string header(kJournalHeader);
  TempDir dir;
  WriteRawFile(dir / kDecember, header + Line("W", "ok", "1111") + Line("V", "ok", "2222") +
                                    Line("W", "ok", "3333") + Line("U", "started", "4444"));
  ASSERT_EQ(SerialsCardsMayHold(dir.Path(), "W", {}, kAlwaysIndex), With({0x1111, 0x3333}));
  const std::string index = ReadWholeFile(IndexOf(dir, kDecember)).value_or("");
  ASSERT_FALSE(index.empty());
  // Lines after the index, so that a damaged one believed would show.
  WriteRawFile(dir / kDecember, header + Line("W", "ok", "1111") + Line("V", "ok", "2222") +
                                    Line("W", "ok", "3333") + Line("U", "started", "4444") +
                                    Line("W", "ok", "1111", "delete") + Line("V", "ok", "5555"));
  const auto expectRight = [&](const std::string& what) {
    EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "W", {}, kNeverIndex), With({0x3333})) << what;
    EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "V", {}, kNeverIndex), With({0x2222, 0x5555}))
        << what;
    EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "U", {}, kNeverIndex), With({0x4444})) << what;
    EXPECT_EQ(Unfinished(dir.Path(), "U"), "Journal-2026-12.csv 4444 started") << what;
    EXPECT_EQ(Unfinished(dir.Path(), "W"), "none") << what;
  };
  for (std::size_t at = 0; at < index.size(); ++at) {
    std::string damaged = index;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
    WriteRawFile(IndexOf(dir, kDecember), damaged);
    expectRight("a byte changed at " + std::to_string(at));
    WriteRawFile(IndexOf(dir, kDecember), index.substr(0, at));
    expectRight("cut at " + std::to_string(at));
  }
  WriteRawFile(IndexOf(dir, kDecember), index + "x");
  expectRight("a byte more");
  // November's journal begins as December's did: its index is December's, which does
  // not match it.
  WriteRawFile(dir / kNovember, header + Line("W", "ok", "1111") + Line("V", "ok", "2222") +
                                    Line("W", "ok", "7777") + Line("U", "started", "4444"));
  WriteRawFile(IndexOf(dir, kNovember), index);
  WriteRawFile(IndexOf(dir, kDecember), index);
  EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "W", {}, kNeverIndex), With({0x3333, 0x7777}));
}

TEST(JournalRecovery, AnIndexThatCannotBeWrittenLeavesTheResultRight) {
  const std::string header(kJournalHeader);
  const std::string first = header + Line("W", "ok", "1111") + Line("W", "started", "2222");
  const std::string later = first + Line("W", "ok", "1111", "delete") + Line("W", "ok", "3333");
  for (const WriteStep failing :
       {WriteStep::CreateTemporary, WriteStep::WriteBytes, WriteStep::Flush, WriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    TempDir dir;
    int asked = 0;
    const WriteStepHook full = [&](WriteStep step, const fs::path& target) {
      ++asked;
      EXPECT_EQ(target, IndexOf(dir, kDecember));
      return step == failing ? ENOSPC : 0;
    };
    // No index yet, and none made.
    WriteRawFile(dir / kDecember, first);
    EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "W", full, kAlwaysIndex), With({0x1111, 0x2222}));
    EXPECT_GT(asked, 0);
    EXPECT_FALSE(fs::exists(IndexOf(dir, kDecember)));
    EXPECT_FALSE(fs::exists(TemporaryFileOf(IndexOf(dir, kDecember))));
    // An index of the first lines stays as it was when it cannot be brought up to date.
    ASSERT_EQ(SerialsCardsMayHold(dir.Path(), "W", {}, kAlwaysIndex), With({0x1111, 0x2222}));
    const auto index = ReadWholeFile(IndexOf(dir, kDecember));
    WriteRawFile(dir / kDecember, later);
    EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "W", full, kAlwaysIndex), With({0x2222, 0x3333}));
    EXPECT_EQ(ReadWholeFile(IndexOf(dir, kDecember)), index);
    EXPECT_EQ(SerialsCardsMayHold(dir.Path(), "W", {}, kNeverIndex), With({0x2222, 0x3333}));
  }
}

}  // namespace
}  // namespace kb::store
