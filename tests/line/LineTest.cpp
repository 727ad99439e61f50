// The parts of a line of stations that need no server: the password kept out of every
// message, the outbox that keeps attempts until the registry has them, and a registry
// that cannot be reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
  const Row rows[] = {
      {"Driver=PostgreSQL Unicode;Server=db;Uid=op;Pwd=s3cret;Database=keyburn",
       "Driver=PostgreSQL Unicode;Server=db;Uid=op;Pwd=***;Database=keyburn"},
      {"DSN=line;PASSWORD=s3cret", "DSN=line;PASSWORD=***"},
      {"DSN=line; pwd ={s3c;ret};Uid=op", "DSN=line; pwd =***;Uid=op"},
      {"Driver={PostgreSQL Unicode};Uid=op", "Driver={PostgreSQL Unicode};Uid=op"},
      {"LineDsn", "LineDsn"},
  };
  for (const Row& row : rows) EXPECT_EQ(line::MaskPassword(row.connection), row.shown);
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
  line::SerialRegistry registry("Driver={No Such Driver};Server=nowhere;Pwd=s3cret", "S1");
  EXPECT_FALSE(registry.Connect());
  EXPECT_FALSE(registry.Connected());
  EXPECT_FALSE(registry.Reason().empty());
  EXPECT_THAT(registry.Reason(), Not(HasSubstr("s3cret")));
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
  for (const Row& row : malformed) EXPECT_EQ(line::Utf8ToUtf16(row.utf8), row.utf16);
  EXPECT_EQ(line::Utf16ToUtf8(u"a\xD800"
                              u"b"),
            "a\uFFFD"
            "b")
      << "a lone surrogate";
}

store::JournalEntry Entry(const char* result, const char* workfile) {
  store::JournalEntry entry;
  entry.time = {2026, 12, 16, 10, 20, 14};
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
    line::Outbox outbox;
    outbox.Load(dir.Path());
    EXPECT_TRUE(outbox.Add(Entry("started", "Batch, \"A\""), 0).Ok());
    EXPECT_TRUE(outbox.Add(Entry("ok", "=1+2 Győr"), 0).Ok());
    EXPECT_TRUE(outbox.Add(Entry("ok", "B"), 0).Ok());
    EXPECT_TRUE(outbox.Sent(1).Ok());
  }
  line::Outbox again;
  again.Load(dir.Path());
  ASSERT_TRUE(again.Problem().empty()) << again.Problem();
  ASSERT_EQ(again.Waiting().size(), 2u);
  EXPECT_EQ(again.Waiting()[0].seq, 2);
  EXPECT_EQ(again.Waiting()[0].time, "2026-12-16T10:20:14+01:00");
  EXPECT_EQ(again.Waiting()[0].entry.workfile, "'=1+2 Győr");
  EXPECT_EQ(again.Waiting()[1].entry.result, "ok");
  // The numbers go on above the file's and the registry's, even with nothing waiting.
  EXPECT_TRUE(again.Sent(2).Ok());
  EXPECT_TRUE(again.Add(Entry("ok", "B"), 0).Ok());
  EXPECT_EQ(again.Waiting().back().seq, 4);
  EXPECT_TRUE(again.Add(Entry("ok", "B"), 40).Ok());
  EXPECT_EQ(again.Waiting().back().seq, 41);
}

TEST(Outbox, AFileItCannotReadIsLeftAsItIs) {
  const testing::TempDir dir;
  const auto file = dir.Path() / std::string(line::kOutboxFileName);
  ASSERT_TRUE(store::WriteFileAtomically(file, "something else\r\n").Ok());
  line::Outbox outbox;
  outbox.Load(dir.Path());
  EXPECT_FALSE(outbox.Problem().empty());
  EXPECT_FALSE(outbox.Add(Entry("ok", "B"), 0).Ok());
  EXPECT_EQ(store::ReadFileUpTo(file, 1024).bytes, "something else\r\n");
}

}  // namespace
}  // namespace kb
