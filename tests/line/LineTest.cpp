// The parts of a line of stations that need no server: the password kept out of every
// message, the outbox that keeps attempts until the registry has them, and a registry
// that cannot be reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "line/Odbc.h"
#include "line/Outbox.h"
#include "line/SerialRegistry.h"
#include "line/Utf16.h"
#include "store/AtomicFile.h"
#include "support/TempDir.h"

namespace kb {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(Odbc, EveryPasswordInAConnectionStringIsMasked) {
  struct Row {
    const char* connection;
    const char* shown;
  };
  // The rows vary the key's case, its spelling and the spaces around it. In the third, the
  // semicolon inside the braces belongs to the password: cutting at it would leave "ret}"
  // readable. Braces on another key and a bare source name pass through unchanged.
  const Row rows[] = {
      {"Driver=PostgreSQL Unicode;Server=db;Uid=op;Pwd=s3cret;Database=keyburn",
       "Driver=PostgreSQL Unicode;Server=db;Uid=op;Pwd=***;Database=keyburn"},
      {"DSN=line;PASSWORD=s3cret", "DSN=line;PASSWORD=***"},
      {"DSN=line; pwd ={s3c;ret};Uid=op", "DSN=line; pwd =***;Uid=op"},
      {"Driver={PostgreSQL Unicode};Uid=op", "Driver={PostgreSQL Unicode};Uid=op"},
      {"LineDsn", "LineDsn"},
  };
  for (const Row& row : rows) EXPECT_EQ(line::MaskPassword(row.connection), row.shown);
  // Here the secret itself is given, not a key to look for, and both places where it stands are
  // replaced.
  EXPECT_EQ(line::MaskSecret("login for s3cret failed: s3cret", "s3cret"),
            "login for *** failed: ***");
}

TEST(Odbc, TheDriverKeepsTheConnectionAliveUnlessTheConnectionStringSaysOtherwise) {
  struct Row {
    const char* connection;
    const char* sent;
  };
  const Row rows[] = {
      {"DSN=line", "DSN=line;KeepaliveTime=10;KeepaliveInterval=3"},
      {"DSN=line;keepalivetime=60", "DSN=line;keepalivetime=60;KeepaliveInterval=3"},
      {"Driver=x;KeepaliveTime=1;KEEPALIVEINTERVAL=1",
       "Driver=x;KeepaliveTime=1;KEEPALIVEINTERVAL=1"},
  };
  for (const Row& row : rows) EXPECT_EQ(line::WithKeepalive(row.connection), row.sent);
}

TEST(Odbc, ARegistryThatCannotBeReachedSaysWhyWithoutItsPassword) {
  // No driver has this name, so the connection fails in the driver manager and the test needs no
  // server.
  line::SerialRegistry registry("Driver={No Such Driver};Server=nowhere;Pwd=s3cret", "S1");
  EXPECT_FALSE(registry.Connect());
  EXPECT_FALSE(registry.Connected());
  // An empty reason would also contain no password, so the next check means something only after
  // this one.
  EXPECT_FALSE(registry.Reason().empty());
  EXPECT_THAT(registry.Reason(), Not(HasSubstr("s3cret")));
  // Without a connection neither call may hand out a serial: one answers Away, the other gives no
  // value.
  EXPECT_EQ(registry.Reserve(0x1000, 0x42).outcome, line::Reservation::Outcome::Away);
  EXPECT_EQ(registry.ReserveNextAbove(0x1000, 0x42, false, {}), std::nullopt);
  EXPECT_THAT(registry.ShownConnection(), Not(HasSubstr("s3cret")));
}

TEST(Odbc, TextCrossesToTheWideApiAndBackWholeAndMalformedBytesCannotHideAnything) {
  struct Row {
    std::string utf8;
    std::u16string utf16;
  };
  const Row whole[] = {
      {"Gy\u0151r-\u00dctem", u"Gy\u0151r-\u00dctem"},
      {"Pr\u00fcfplatz S\u00fcd", u"Pr\u00fcfplatz S\u00fcd"},
      {"\u20ac \U0001F600", u"\u20ac \U0001F600"},  // three bytes; four, a surrogate pair
      {"", u""},
  };
  // Each row is converted both ways, so a loss in one direction cannot be hidden by the same loss
  // in the other.
  for (const Row& row : whole) {
    EXPECT_EQ(line::Utf8ToUtf16(row.utf8), row.utf16) << row.utf8;
    EXPECT_EQ(line::Utf16ToUtf8(row.utf16), row.utf8) << row.utf8;
  }
  // A stray continuation byte, a Latin-2 byte, a cut sequence, an overlong '/', an
  // encoded surrogate: one U+FFFD each, and the letters after them stay.
  const Row malformed[] = {
      {"\x80"
       "a",
       u"\uFFFDa"},
      {"Gy\xF5r", u"Gy\uFFFDr"},
      {"\xC5", u"\uFFFD"},
      {"\xC0\xAFx", u"\uFFFDx"},
      {"\xED\xA0\x80y", u"\uFFFDy"},
  };
  // This goes one way only, since the replaced bytes cannot be had back from U+FFFD.
  for (const Row& row : malformed) EXPECT_EQ(line::Utf8ToUtf16(row.utf8), row.utf16);
  // The literal is split because a hex escape takes in every hex digit after it, and the letter b
  // is one.
  EXPECT_EQ(line::Utf16ToUtf8(u"a\xD800"
                              u"b"),
            "a\uFFFD"
            "b")
      << "a lone surrogate";
}

store::JournalEntry Entry(const char* result, const char* workfile) {
  store::JournalEntry entry;
  entry.time = {2026, 12, 16, 10, 20, 14};
  // Sixty minutes is what appears as +01:00 in the time read back after the restart.
  entry.utcOffsetMinutes = 60;
  entry.action = "program";
  entry.result = result;
  entry.ser0 = "1000";
  entry.ser1 = "0042";
  entry.workfile = workfile;
  entry.port = "COM2";
  return entry;
}

TEST(Outbox, AttemptsAreNumberedKeptAcrossARestartAndLeaveOnceSent) {
  const testing::TempDir dir;
  {
    // The block ends this outbox's life, so the second one knows only what the file holds.
    line::Outbox outbox;
    outbox.Load(dir.Path());
    // A comma and quotes would break a CSV row if they were written bare.
    EXPECT_TRUE(outbox.Add(Entry("started", "Batch, \"A\""), 0).Ok());
    EXPECT_TRUE(outbox.Add(Entry("ok", "=1+2 Győr"), 0).Ok());
    EXPECT_TRUE(outbox.Add(Entry("ok", "B"), 0).Ok());
    // Attempt 1 leaves, and 2 and 3 stay for the next start.
    EXPECT_TRUE(outbox.Sent(1).Ok());
  }
  line::Outbox again;
  again.Load(dir.Path());
  ASSERT_TRUE(again.Problem().empty()) << again.Problem();
  ASSERT_EQ(again.Waiting().size(), 2u);
  EXPECT_EQ(again.Waiting()[0].seq, 2);
  EXPECT_EQ(again.Waiting()[0].time, "2026-12-16T10:20:14+01:00");
  // The text comes back with an apostrophe in front, which keeps a spreadsheet from taking it for
  // a formula.
  EXPECT_EQ(again.Waiting()[0].entry.workfile, "'=1+2 Győr");
  EXPECT_EQ(again.Waiting()[1].entry.result, "ok");
  // The numbers go on above the file's and the registry's, even with nothing waiting.
  EXPECT_TRUE(again.Sent(2).Ok());
  EXPECT_TRUE(again.Add(Entry("ok", "B"), 0).Ok());
  // The file had reached 3 and the registry's number is given as 0, so the higher one decides: 3 +
  // 1 = 4.
  EXPECT_EQ(again.Waiting().back().seq, 4);
  EXPECT_TRUE(again.Add(Entry("ok", "B"), 40).Ok());
  // Now the registry's 40 is above the outbox's own 4, so the next is 41 and no number it already
  // has is used again.
  EXPECT_EQ(again.Waiting().back().seq, 41);
}

// The file's bytes, and the seqs of what waits.
std::string FileText(const testing::TempDir& dir) {
  return store::ReadFileUpTo(dir.Path() / std::string(line::kOutboxFileName), line::kOutboxMaxBytes)
      .bytes;
}

std::vector<std::int64_t> Seqs(const line::Outbox& outbox) {
  std::vector<std::int64_t> seqs;
  for (const line::Attempt& attempt : outbox.Waiting()) seqs.push_back(attempt.seq);
  return seqs;
}

void WriteText(const testing::TempDir& dir, const std::string& text) {
  ASSERT_TRUE(
      store::WriteFileAtomically(dir.Path() / std::string(line::kOutboxFileName), text).Ok());
}

using Seq = std::vector<std::int64_t>;
constexpr line::Serial kHeld{0x1230, 0x0042};

TEST(Outbox, EachChangeIsOneLineAppendedToWhatTheFileHeld) {
  const testing::TempDir dir;
  line::Outbox outbox;
  outbox.Load(dir.Path());
  ASSERT_TRUE(outbox.Add(Entry("started", "A"), 0).Ok());
  const auto appended = [&dir](const std::string& before) {
    const std::string after = FileText(dir);
    EXPECT_TRUE(after.starts_with(before)) << after;
    const std::string line = after.substr(std::min(before.size(), after.size()));
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    return line;
  };
  std::string before = FileText(dir);
  ASSERT_TRUE(outbox.Add(Entry("ok", "Batch, \"B\""), 0).Ok());
  EXPECT_EQ(appended(before),
            "2,2026-12-16T10:20:14+01:00,program,ok,,1000,0042,,,,,,\"Batch, "
            "\"\"B\"\"\",COM2\r\n");
  before = FileText(dir);
  ASSERT_TRUE(outbox.NoteReserved(kHeld).Ok());
  EXPECT_EQ(appended(before), "reserved=0042:1230\r\n");
  before = FileText(dir);
  ASSERT_TRUE(outbox.Sent(1).Ok());
  EXPECT_EQ(appended(before), "sent=1\r\n");
  before = FileText(dir);
  ASSERT_TRUE(outbox.ForgetReserved({kHeld, {0x1231, 0x0042}}).Ok());
  EXPECT_EQ(appended(before), "released=0042:1230\r\n");

  line::Outbox again;
  again.Load(dir.Path());
  ASSERT_TRUE(again.Problem().empty()) << again.Problem();
  EXPECT_EQ(Seqs(again), Seq{2});
  EXPECT_EQ(again.Waiting()[0].entry.workfile, "Batch, \"B\"");
  EXPECT_TRUE(again.Reserved().empty());
  EXPECT_EQ(again.Id(), outbox.Id());
}

// What a kill leaves of the line being appended, at any byte: every whole line stays,
// the cut one goes, the next append does not run into it, and no number shown is given
// again.
TEST(Outbox, ALineAKillCutShortLosesNothingWholeAndGivesNoNumberAgain) {
  enum class Last { Attempt, Sent, Released };
  struct Row {
    const char* name;
    Last last;
    // Bytes of the last line that reached the file, from its length; and zeros after.
    std::function<std::size_t(const std::string& line)> kept;
    std::size_t zeros;
    Seq waiting;
    bool held;
    std::int64_t nextAbove;  // the next number is above this
  };
  const auto at = [](std::size_t n) { return [n](const std::string&) { return n; }; };
  const auto inQuotes = [](const std::string& line) { return line.find("\"\"A") + 1; };
  const auto lessBy = [](std::size_t n) {
    return [n](const std::string& line) { return line.size() - n; };
  };
  const Row rows[] = {
      {"the number's first digit", Last::Attempt, at(1), 0, {1, 2}, true, 2},
      {"the number and its comma", Last::Attempt, at(2), 0, {1, 2}, true, 3},
      {"inside a quoted field, between doubled quotes",
       Last::Attempt,
       inQuotes,
       0,
       {1, 2},
       true,
       3},
      {"all but its CR LF", Last::Attempt, lessBy(2), 0, {1, 2}, true, 3},
      {"all but its LF", Last::Attempt, lessBy(1), 0, {1, 2}, true, 3},
      {"all of it", Last::Attempt, lessBy(0), 0, {1, 2, 3}, true, 3},
      {"all of it, zeros after (a power cut)", Last::Attempt, lessBy(0), 8, {1, 2, 3}, true, 3},
      {"half of it, zeros after", Last::Attempt, inQuotes, 30, {1, 2}, true, 3},
      {"a sent marker, three letters", Last::Sent, at(3), 0, {1, 2}, true, 2},
      {"a sent marker but its LF", Last::Sent, lessBy(1), 0, {1, 2}, true, 2},
      {"a release, inside the serial", Last::Released, at(14), 0, {1, 2}, true, 2},
      {"a release, whole", Last::Released, lessBy(0), 0, {1, 2}, false, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string before;
    std::string line;
    {
      const testing::TempDir made;
      line::Outbox outbox;
      outbox.Load(made.Path());
      ASSERT_TRUE(outbox.Add(Entry("started", "A"), 0).Ok());
      ASSERT_TRUE(outbox.NoteReserved(kHeld).Ok());
      ASSERT_TRUE(outbox.Add(Entry("ok", "B"), 0).Ok());
      before = FileText(made);
      switch (row.last) {
        case Last::Attempt: ASSERT_TRUE(outbox.Add(Entry("ok", "Batch, \"A\""), 0).Ok()); break;
        case Last::Sent: ASSERT_TRUE(outbox.Sent(1).Ok()); break;
        case Last::Released: ASSERT_TRUE(outbox.ForgetReserved({kHeld}).Ok()); break;
      }
      const std::string after = FileText(made);
      ASSERT_TRUE(after.starts_with(before));
      line = after.substr(before.size());
    }
    const testing::TempDir dir;
    WriteText(dir, before + line.substr(0, row.kept(line)) + std::string(row.zeros, '\0'));
    line::Outbox outbox;
    outbox.Load(dir.Path());
    ASSERT_TRUE(outbox.Problem().empty()) << outbox.Problem();
    EXPECT_EQ(Seqs(outbox), row.waiting);
    EXPECT_EQ(outbox.Reserved().size(), row.held ? 1u : 0u);
    ASSERT_TRUE(outbox.Add(Entry("ok", "C"), 0).Ok());
    EXPECT_GT(outbox.Waiting().back().seq, row.nextAbove);

    line::Outbox again;
    again.Load(dir.Path());
    ASSERT_TRUE(again.Problem().empty()) << again.Problem() << "\n" << FileText(dir);
    EXPECT_EQ(Seqs(again), Seqs(outbox));
    EXPECT_EQ(again.Waiting().back().entry.workfile, "C");
    EXPECT_EQ(again.Reserved().size(), row.held ? 1u : 0u);
  }
}

// Written whole, the file holds what waits and the reservations held, nothing else.
TEST(Outbox, WrittenWholeItKeepsExactlyWhatWaitsAndTheReservations) {
  const std::string header = "last_seq=0\r\nid=0123456789abcdef\r\n";
  const auto record = [](std::int64_t seq) {
    return std::to_string(seq) + ',' + store::FormatJournalLine(Entry("ok", "B"));
  };
  {
    SCOPED_TRACE("everything sent");
    const testing::TempDir dir;
    line::Outbox outbox;
    outbox.Load(dir.Path());
    ASSERT_TRUE(outbox.NoteReserved(kHeld).Ok());
    ASSERT_TRUE(outbox.Add(Entry("started", "A"), 0).Ok());
    ASSERT_TRUE(outbox.NoteReserved({0x1231, 0x0042}).Ok());
    ASSERT_TRUE(outbox.Add(Entry("ok", "A"), 0).Ok());
    ASSERT_TRUE(outbox.ForgetReserved({kHeld}).Ok());
    ASSERT_TRUE(outbox.Sent(2).Ok());
    EXPECT_EQ(FileText(dir), "last_seq=2\r\nid=" + outbox.Id() + "\r\nreserved=0042:1231\r\n");
  }
  {
    SCOPED_TRACE("more lines for nothing than wait, and the bound");
    // Two attempts wait among many sent.
    const std::size_t sent = 2 + line::kOutboxDeadLines;
    std::string text = header + "reserved=0042:1230 0042:1231\r\n";
    for (std::size_t seq = 1; seq <= sent + 2; ++seq)
      text += record(static_cast<std::int64_t>(seq));
    text += "released=0042:1230\r\nsent=" + std::to_string(sent) + "\r\n";
    const testing::TempDir dir;
    WriteText(dir, text);
    line::Outbox outbox;
    outbox.Load(dir.Path());
    ASSERT_TRUE(outbox.Problem().empty()) << outbox.Problem();
    EXPECT_EQ(Seqs(outbox),
              (Seq{static_cast<std::int64_t>(sent) + 1, static_cast<std::int64_t>(sent) + 2}));
    EXPECT_EQ(FileText(dir), text) << "read as it is";
    ASSERT_TRUE(outbox.Add(Entry("ok", "B"), 0).Ok());
    const std::string last = std::to_string(sent + 3);
    EXPECT_EQ(FileText(dir), "last_seq=" + last +
                                 "\r\nid=0123456789abcdef\r\nreserved=0042:1231\r\n" +
                                 record(static_cast<std::int64_t>(sent) + 1) +
                                 record(static_cast<std::int64_t>(sent) + 2) +
                                 record(static_cast<std::int64_t>(sent) + 3));
  }
  {
    SCOPED_TRACE("fewer lines for nothing: appended");
    const testing::TempDir dir;
    std::string text = header;
    for (std::int64_t seq = 1; seq <= 40; ++seq) text += record(seq);
    text += "sent=30\r\n";
    WriteText(dir, text);
    line::Outbox outbox;
    outbox.Load(dir.Path());
    ASSERT_TRUE(outbox.Add(Entry("ok", "B"), 0).Ok());
    EXPECT_EQ(FileText(dir), text + record(41));
  }
}

// The file every earlier version wrote whole, at every change, is read and continued.
TEST(Outbox, TheFileEarlierVersionsWroteIsReadAndContinued) {
  const std::string records =
      "5,2026-12-16T10:20:14+01:00,program,started,,1000,0042,,,,,,\"Batch, \"\"A\"\"\",COM2\r\n"
      "6,2026-12-16T10:20:15+01:00,program,ok,match,1000,0042,,,,,,\"'=1+2\",COM2\r\n";
  struct Row {
    const char* name;
    std::string text;
    std::size_t reserved;
  };
  const Row rows[] = {
      {"with reservations",
       "last_seq=7\r\nid=0123456789abcdef\r\nreserved=0042:1230 0042:1231\r\n" + records, 2},
      {"without", "last_seq=7\r\nid=0123456789abcdef\r\n" + records, 0},
      {"from before identities", "last_seq=7\r\n" + records, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const testing::TempDir dir;
    WriteText(dir, row.text);
    line::Outbox outbox;
    outbox.Load(dir.Path());
    ASSERT_TRUE(outbox.Problem().empty()) << outbox.Problem();
    EXPECT_EQ(Seqs(outbox), (Seq{5, 6}));
    EXPECT_EQ(outbox.Waiting()[0].entry.workfile, "Batch, \"A\"");
    EXPECT_EQ(outbox.Waiting()[1].entry.verify, "match");
    EXPECT_EQ(outbox.Reserved().size(), row.reserved);
    EXPECT_EQ(outbox.Id().size(), 16u);
    ASSERT_TRUE(outbox.Add(Entry("ok", "B"), 0).Ok());
    EXPECT_EQ(outbox.Waiting().back().seq, 8);
    line::Outbox again;
    again.Load(dir.Path());
    EXPECT_EQ(Seqs(again), (Seq{5, 6, 8}));
    EXPECT_EQ(again.Reserved().size(), row.reserved);
    EXPECT_EQ(again.Id(), outbox.Id());
  }
}

// An append the disk refused, or cut short, or did not flush: the attempt waits in memory
// and is not sent (Persisted), and what the file lacks is written, once, by Retry or the
// next change.
TEST(Outbox, AnAppendThatFailedIsWrittenOnceByRetryOrTheNextChange) {
  struct Row {
    const char* name;
    store::WriteStep failing;
    std::string reached;  // what reached the file nonetheless
    bool retry;           // written by Retry, else by the next Add
  };
  const Row rows[] = {
      {"refused, then Retry", store::WriteStep::WriteBytes, "", true},
      {"refused, then the next attempt", store::WriteStep::WriteBytes, "", false},
      {"cut short by a full disk, then Retry", store::WriteStep::WriteBytes, "2,2026-12-16T1",
       true},
      {"cut short, then the next attempt", store::WriteStep::WriteBytes, "2,2026-12-16T1", false},
      {"not flushed, then Retry", store::WriteStep::Flush, "", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const testing::TempDir dir;
    line::Outbox outbox;
    outbox.Load(dir.Path());
    ASSERT_TRUE(outbox.Add(Entry("started", "A"), 0).Ok());
    const std::string before = FileText(dir);
    const store::WriteStepHook failing = [&row](store::WriteStep step, const auto&) {
      return step == row.failing ? ENOSPC : 0;
    };
    EXPECT_FALSE(outbox.Add(Entry("ok", "A"), 0, failing).Ok());
    EXPECT_FALSE(outbox.Persisted());
    EXPECT_EQ(Seqs(outbox), (Seq{1, 2}));
    if (!row.reached.empty()) WriteText(dir, before + row.reached);
    if (row.retry)
      EXPECT_TRUE(outbox.Retry().Ok());
    else
      EXPECT_TRUE(outbox.Add(Entry("ok", "B"), 0).Ok());
    EXPECT_TRUE(outbox.Persisted());
    line::Outbox again;
    again.Load(dir.Path());
    ASSERT_TRUE(again.Problem().empty()) << again.Problem();
    EXPECT_EQ(Seqs(again), (row.retry ? Seq{1, 2} : Seq{1, 2, 3}));
  }
}

// An attempt that would carry the file past its largest size waits in memory, as after a
// failed write, so that the file stays one a start can read; it is written once the
// registry has taken what waited.
TEST(Outbox, AnAttemptPastTheLargestFileWaitsInMemoryTillTheRegistryTakesWhatWaits) {
  const testing::TempDir dir;
  const std::string header = "last_seq=1\r\nid=0123456789abcdef\r\n";
  const std::string start = "1,2026-12-16T10:20:14+01:00,program,ok,,1000,0042,,,,,,";
  const std::string end = ",COM2\r\n";
  const std::size_t room = 40;  // less than an attempt's line
  WriteText(
      dir, header + start +
               std::string(line::kOutboxMaxBytes - room - header.size() - start.size() - end.size(),
                           'B') +
               end);
  line::Outbox outbox;
  outbox.Load(dir.Path());
  ASSERT_TRUE(outbox.Problem().empty()) << outbox.Problem();
  EXPECT_THAT(outbox.Add(Entry("ok", "C"), 0).error, HasSubstr("larger than 64 MiB"));
  EXPECT_FALSE(outbox.Persisted());
  EXPECT_FALSE(outbox.Retry().Ok());
  EXPECT_EQ(FileText(dir).size(), line::kOutboxMaxBytes - room);
  EXPECT_EQ(Seqs(outbox), (Seq{1, 2}));
  EXPECT_EQ(outbox.OnDiskThrough(), 1) << "the first may go to the registry, the second not";

  EXPECT_TRUE(outbox.Sent(1).Ok());
  EXPECT_TRUE(outbox.Persisted());
  EXPECT_EQ(outbox.OnDiskThrough(), 2);
  line::Outbox again;
  again.Load(dir.Path());
  EXPECT_EQ(Seqs(again), Seq{2});
}

TEST(Outbox, AFileItCannotReadIsLeftAsItIs) {
  const std::string header = "last_seq=2\r\nid=0123456789abcdef\r\n";
  const std::string record = "1,2026-12-16T10:20:14+01:00,program,ok,,1000,0042,,,,,,B,COM2\r\n";
  const std::string rows[] = {
      "something else\r\n",
      // Not what a kill leaves: something after the line, or an LF in the cut.
      header + "1,2026-12-16T10:20:14+01:00,prog\r\n" + record,
      header + record.substr(0, 20) + "sent=1\r\n",
      header + "sent=1\r\nsomething\r\n" + record,
      header + "1,2026-12-16T10:20:14+01:00,program,\"B\n",
      header + "2,2026-12-16T10:20:14+01:00,program,ok\r\n",
      header + "sent=x",
  };
  for (const std::string& text : rows) {
    SCOPED_TRACE(text);
    const testing::TempDir dir;
    WriteText(dir, text);
    line::Outbox outbox;
    outbox.Load(dir.Path());
    EXPECT_FALSE(outbox.Problem().empty());
    EXPECT_FALSE(outbox.Add(Entry("ok", "B"), 0).Ok());
    EXPECT_FALSE(outbox.NoteReserved(kHeld).Ok());
    EXPECT_EQ(FileText(dir), text);
  }
}

}  // namespace
}  // namespace kb
