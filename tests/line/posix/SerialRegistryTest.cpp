// The serial registry on a real PostgreSQL server: its schema, reservations that no two
// stations share, and attempts that may be sent twice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "app/Launch.h"
#include "app/LineReport.h"
#include "app/StationOptions.h"
#include "line/SerialRegistry.h"
#include "line/posix/PostgresServer.h"
#include "support/TempDir.h"

namespace kb {
namespace {

using line::Reservation;
using line::SerialRegistry;
using ::testing::HasSubstr;
using testing::PostgresServer;

TEST(SerialRegistry, TheSchemaIsMadeOnceAndANewerOneIsRefused) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  for (const char* station : {"A", "B"}) {
    SerialRegistry registry(server.Connection(), station);
    ASSERT_TRUE(registry.Connect()) << registry.Reason();
  }
  EXPECT_EQ(server.Query("postgres", "SELECT version FROM keyburn_schema"), "2\n");
  EXPECT_EQ(server.Query("postgres",
                         "SELECT count(*) FROM information_schema.columns WHERE table_name ="
                         " 'keyburn_serials' AND column_name LIKE '%key%' AND column_name NOT"
                         " LIKE '%method' AND column_name NOT LIKE '%check'"),
            "0\n")
      << "no column for a key";

  ASSERT_TRUE(server.Psql("postgres", "UPDATE keyburn_schema SET version = 3"));
  SerialRegistry newer(server.Connection() + "Pwd=s3cret;", "A");
  EXPECT_FALSE(newer.Connect());
  EXPECT_THAT(newer.Reason(), HasSubstr("version 3, newer than this Keyburn knows (2)"));
  EXPECT_EQ(newer.Reserve(1, 2).outcome, Reservation::Outcome::Away);
}

// A registry an earlier Keyburn made, whose stations were told apart by name alone, takes
// the stations' identities; its rows stay theirs.
TEST(SerialRegistry, ARegistryOfTheFirstSchemaIsUpgradedWithItsRows) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  ASSERT_TRUE(server.Psql(
      "postgres",
      "CREATE TABLE keyburn_schema (version integer NOT NULL);"
      " INSERT INTO keyburn_schema VALUES (1);"
      " CREATE TABLE keyburn_serials (ser1 integer NOT NULL, ser0 integer NOT NULL,"
      " state text NOT NULL, station text NOT NULL, reserved_at timestamptz NOT NULL DEFAULT"
      " now(), finished_at timestamptz, config text, key1_method text, key2_method text,"
      " key1_check text, key2_check text, PRIMARY KEY (ser1, ser0));"
      " CREATE TABLE keyburn_attempts (station text NOT NULL, seq bigint NOT NULL, time text NOT"
      " NULL, action text NOT NULL, result text NOT NULL, verify text NOT NULL, ser0 text NOT"
      " NULL, ser1 text NOT NULL, config text NOT NULL, key1_method text NOT NULL, key2_method"
      " text NOT NULL, key1_check text NOT NULL, key2_check text NOT NULL, workfile text NOT"
      " NULL, port text NOT NULL, received_at timestamptz NOT NULL DEFAULT now(),"
      " PRIMARY KEY (station, seq));"
      " INSERT INTO keyburn_serials (ser1, ser0, state, station) VALUES (66, 4096, 'reserved',"
      " 'A');"
      " INSERT INTO keyburn_attempts VALUES ('A', 7, 't', 'program', 'started', '', '1000',"
      " '0042', '', '', '', '', '', 'W', 'COM2');"));
  SerialRegistry old(server.Connection(), "A");  // the empty identity: the rows of before
  ASSERT_TRUE(old.Connect()) << old.Reason();
  EXPECT_EQ(server.Query("postgres", "SELECT version FROM keyburn_schema"), "2\n");
  EXPECT_EQ(old.LastAttemptNumber(), 7);
  EXPECT_EQ(old.Reserve(0x1000, 0x42).outcome, Reservation::Outcome::Reserved);
  SerialRegistry upgraded(server.Connection(), "A", "0123456789abcdef");
  EXPECT_EQ(upgraded.Reserve(0x1000, 0x42).outcome, Reservation::Outcome::HeldElsewhere);
  EXPECT_EQ(upgraded.LastAttemptNumber(), 0);
}

// Two computers given one name: each keeps its own reservations and attempt numbers.
TEST(SerialRegistry, TwoStationsOfOneNameNeverShareAReservationOrAnAttemptNumber) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  SerialRegistry first(server.Connection(), "Line", "aaaaaaaaaaaaaaaa");
  SerialRegistry second(server.Connection(), "Line", "bbbbbbbbbbbbbbbb");
  ASSERT_EQ(first.Reserve(0x1000, 0x42).outcome, Reservation::Outcome::Reserved);
  const Reservation other = second.Reserve(0x1000, 0x42);
  EXPECT_EQ(other.outcome, Reservation::Outcome::HeldElsewhere);
  EXPECT_EQ(other.station, "Line");
  EXPECT_EQ(second.ReserveNextAbove(0x1000, 0x42, false, {}), 0x1001);
  // Neither settles nor sees the other's reservation.
  ASSERT_TRUE(second.Send({{line::Settlement::Kind::Release, {0x1000, 0x42}, {}}}, {}));
  EXPECT_EQ(first.Reserve(0x1000, 0x42).outcome, Reservation::Outcome::Reserved);
  const auto open = second.OpenReservations(false);
  ASSERT_TRUE(open);
  ASSERT_EQ(open->size(), 1u);
  EXPECT_EQ(open->front().ser0, 0x1001);
  // The same number from each is two lines; the same line sent again is one.
  line::Attempt attempt;
  attempt.seq = 1;
  attempt.time = "2026-12-14T10:20:15+01:00";
  attempt.entry.action = "program";
  attempt.entry.result = "started";
  ASSERT_TRUE(first.Send({}, {attempt, attempt}));
  ASSERT_TRUE(second.Send({}, {attempt}));
  EXPECT_EQ(server.Query("postgres", "SELECT count(*) FROM keyburn_attempts"), "2\n");
  EXPECT_EQ(first.LastAttemptNumber(), 1);
  EXPECT_EQ(second.SentToCard(0, 0), false);  // a line with no serial
}

// The steps build on each other's rows, so their order matters: the numbers expected from
// ReserveNextAbove and the final count follow from every reservation made before them. Connect is
// not called here; the first Reserve has to open the connection itself.
TEST(SerialRegistry, ASerialIsReservedByOneStationAndUsedOnce) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  SerialRegistry a(server.Connection(), "A");
  SerialRegistry b(server.Connection(), "B");
  using Outcome = Reservation::Outcome;
  EXPECT_EQ(a.Reserve(0x1000, 0x42).outcome, Outcome::Reserved);
  // Asking again for a serial the station already holds succeeds, so a repeated request does no
  // harm.
  EXPECT_EQ(a.Reserve(0x1000, 0x42).outcome, Outcome::Reserved) << "its own";
  const Reservation held = b.Reserve(0x1000, 0x42);
  EXPECT_EQ(held.outcome, Outcome::HeldElsewhere);
  EXPECT_EQ(held.station, "A");
  // A serial is the pair of both numbers: 0x1000 is held by A together with 0x42, yet free
  // together with 0x43.
  EXPECT_EQ(b.Reserve(0x1000, 0x43).outcome, Outcome::Reserved) << "another SER_1";

  // Given back, it is free; programmed or discarded, never again.
  EXPECT_TRUE(a.Release(0x1000, 0x42));
  EXPECT_EQ(b.Reserve(0x1000, 0x42).outcome, Outcome::Reserved);
  EXPECT_TRUE(b.MarkProgrammed(0x1000, 0x42, {"0010", "Normal", "Simple", "1A2B", "3C4D"}));
  EXPECT_EQ(a.Reserve(0x1000, 0x42).outcome, Outcome::Recorded);
  EXPECT_EQ(a.Reserve(0x1001, 0x42).outcome, Outcome::Reserved);
  // True does not mean that B held this serial, since A reserved it just above.
  EXPECT_TRUE(b.Discard(0x1001, 0x42)) << "only its own reservation";
  EXPECT_TRUE(a.Discard(0x1001, 0x42));
  EXPECT_EQ(b.Reserve(0x1001, 0x42).outcome, Outcome::Recorded);

  // The next free one above: past the registry's and the ones to skip; with the check
  // digit, the next base values.
  const auto next =
      a.ReserveNextAbove(0x0FFF, 0x42, false, [](std::uint16_t ser0) { return ser0 == 0x1002; });
  // Counting up from 0x0FFF with 0x42: 0x1000 is programmed, 0x1001 discarded and 0x1002 refused
  // by the callback, which leaves 0x1003.
  EXPECT_EQ(next, 0x1003);
  // Without a callback 0x1002 is free after all: skipping it for A left no mark in the registry.
  EXPECT_EQ(b.ReserveNextAbove(0x0FFF, 0x42, false, {}), 0x1002);
  EXPECT_EQ(a.ReserveNextAbove(0xFFFD, 0x42, false, {}), 0xFFFE);
  // 0xFFFE went to the call before, and only 0xFFFF lies above it.
  EXPECT_EQ(a.ReserveNextAbove(0xFFFD, 0x42, false, {}), std::nullopt) << "FFFF is never given";
  // An empty result could also come from a lost connection; this shows that the numbers had really
  // run out.
  EXPECT_TRUE(a.Connected());
  const auto checked = a.ReserveNextAbove(0x1000, 0x42, true, {});
  ASSERT_TRUE(checked.has_value());
  // With the check digit, the low four bits belong to the digit and the search moves on in the
  // upper twelve: 0x1000 has base 0x100, so the next is 0x101 and the result lies between 0x1010
  // and 0x101F.
  EXPECT_EQ(*checked >> 4, 0x101);

  const auto open = a.OpenReservations(true);
  ASSERT_TRUE(open.has_value());
  // The open ones of both stations are 0x1000 with 0x43 and 0x1002 for B, and 0x1003, 0xFFFE and
  // the checked one for A. The programmed 0x1000 and the discarded 0x1001 no longer count.
  EXPECT_EQ(open->size(), 5u);
}

TEST(SerialRegistry, AnAttemptSentTwiceIsRecordedOnceAndReported) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  SerialRegistry registry(server.Connection(), "A");
  std::vector<line::Attempt> attempts(3);
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    attempts[i].seq = static_cast<std::int64_t>(i + 1);
    attempts[i].time = "2026-12-16T10:20:1" + std::to_string(i) + "+01:00";
    attempts[i].entry.action = "program";
    attempts[i].entry.ser0 = "100" + std::to_string(i);
    attempts[i].entry.ser1 = "0042";
  }
  attempts[0].entry.result = "ok";
  attempts[0].entry.verify = "match";
  attempts[1].entry.result = "12 CARD PROGRAM ERROR";
  attempts[2].entry.result = "ok";
  attempts[2].entry.verify = "mismatch";
  ASSERT_TRUE(registry.Record({attempts[0], attempts[1]}));
  ASSERT_TRUE(registry.Record(attempts));
  EXPECT_EQ(server.Query("postgres", "SELECT count(*) FROM keyburn_attempts"), "3\n");
  EXPECT_EQ(registry.LastAttemptNumber(), 3);
  EXPECT_EQ(registry.SentToCard(0x1001, 0x42), false);
  ASSERT_EQ(registry.Reserve(0x2000, 0x42).outcome, Reservation::Outcome::Reserved);

  std::ostringstream report;
  ASSERT_TRUE(registry.WriteReport("", report));
  EXPECT_EQ(report.str(),
            "section,station,date,detail,count\r\n"
            "programmed,A,2026-12-16,,2\r\n"
            "failure,A,2026-12-16,12 CARD PROGRAM ERROR,1\r\n"
            "mismatch,A,2026-12-16T10:20:12+01:00,0042 1002,1\r\n"
            "reserved,A," +
                server
                    .Query("postgres",
                           "SELECT to_char(reserved_at, 'YYYY-MM-DD HH24:MI:SS')"
                           " FROM keyburn_serials")
                    .substr(0, 19) +
                ",0042 2000,1\r\n");
  std::ostringstream later;
  ASSERT_TRUE(registry.WriteReport("2026-12-17", later));
  EXPECT_THAT(later.str(), ::testing::Not(HasSubstr("programmed,")));

  // keyburn --line-report: the registry of Keyburn.ini; none named, or away, says so.
  const testing::TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(app::PrintLineReport(dir.Path(), "2026-12-16", out, err), 1);
  EXPECT_THAT(err.str(), HasSubstr("keyburn: no serial registry"));
  app::StationOptions options;
  options.registry = server.Connection() + "Pwd=s3cret;";
  ASSERT_TRUE(app::WriteStationOptions(app::StationOptionsFile(dir.Path()), options).Ok());
  EXPECT_EQ(app::PrintLineReport(dir.Path(), "2026-12-16", out, err), 0);
  EXPECT_EQ(out.str(), report.str());
  ASSERT_TRUE(server.Stop());
  std::ostringstream away;
  EXPECT_EQ(app::PrintLineReport(dir.Path(), "", out, away), 1);
  EXPECT_THAT(away.str(), HasSubstr("cannot be read"));
  EXPECT_THAT(away.str(), ::testing::Not(HasSubstr("s3cret")));
}

// A registry filled on the server: station A's `mismatches` cards read back otherwise
// (seq 1 on, SER_0 their seq), and `reservations` open reservations of SER_1 0042, SER_0
// 0 on, the even ones A's and the odd ones B's. Keyburn.ini in `dir` names it. Gives the
// report expected of it.
std::string FillReportRegistry(const PostgresServer& server, const std::filesystem::path& dir,
                               int mismatches, int reservations) {
  SerialRegistry schema(server.Connection(), "A");
  EXPECT_TRUE(schema.Connect()) << schema.Reason();
  EXPECT_TRUE(server.Psql(
      "postgres",
      "INSERT INTO keyburn_attempts (station, seq, time, action, result, verify, ser0, ser1,"
      " config, key1_method, key2_method, key1_check, key2_check, workfile, port)"
      " SELECT 'A', i, '2026-12-16T10:20:15+01:00', 'program', 'ok', 'mismatch',"
      " lpad(upper(to_hex(i)), 4, '0'), '0042', '', '', '', '', '', 'W', 'COM2'"
      " FROM generate_series(1, " +
          std::to_string(mismatches) +
          ") AS i;"
          " INSERT INTO keyburn_serials (ser1, ser0, state, station)"
          " SELECT 66, i, 'reserved', CASE WHEN i % 2 = 0 THEN 'A' ELSE 'B' END"
          " FROM generate_series(0, " +
          std::to_string(reservations - 1) + ") AS i"));
  app::StationOptions options;
  options.registry = server.Connection();
  EXPECT_TRUE(app::WriteStationOptions(app::StationOptionsFile(dir), options).Ok());

  const auto hex = [](int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return std::string(text);
  };
  std::string expected = "section,station,date,detail,count\r\n";
  if (mismatches > 0) {
    expected += "programmed,A,2026-12-16,," + std::to_string(mismatches) + "\r\n";
    for (int seq = 1; seq <= mismatches; ++seq)
      expected += "mismatch,A,2026-12-16T10:20:15+01:00,0042 " + hex(seq) + ",1\r\n";
  }
  const std::string since = server
                                .Query("postgres",
                                       "SELECT to_char(reserved_at, 'YYYY-MM-DD HH24:MI:SS')"
                                       " FROM keyburn_serials LIMIT 1")
                                .substr(0, 19);
  for (const char* station : {"A", "B"})
    for (int ser0 = station[0] == 'A' ? 0 : 1; ser0 < reservations; ser0 += 2)
      expected +=
          std::string("reserved,") + station + "," + since + ",0042 " + hex(ser0) + ",1\r\n";
  return expected;
}

app::CommandLine LineReportCommand() { return app::ParseCommandLine({"keyburn", "--line-report"}); }

// A report of more rows than the registry is asked for at a time (one section exactly
// a batch, one a row past two) comes whole and in order, handed to standard output in
// pieces as it comes rather than at the end.
TEST(SerialRegistry, AReportOfManyBatchesComesWholeInOrderAndInPieces) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  const testing::TempDir dir;
  const std::string expected = FillReportRegistry(server, dir.Path(), line::kReportBatchRows,
                                                  2 * line::kReportBatchRows + 1);
  std::vector<std::string> pieces;
  const store::ExportOutput collect = [&pieces](std::string_view bytes) {
    pieces.emplace_back(bytes);
    return std::error_code();
  };
  std::ostringstream err;
  EXPECT_EQ(app::RunWindowlessCommand(LineReportCommand(), dir.Path(), collect, err), 0);
  EXPECT_EQ(err.str(), "");
  std::string written;
  for (const std::string& piece : pieces) {
    EXPECT_LE(piece.size(), app::kLineReportPieceBytes);
    written += piece;
  }
  EXPECT_GT(pieces.size(), 1u);
  EXPECT_EQ(written, expected);
}

// A report cut short says so with exit status 1 and one line: the registry lost while
// the report is written (the server stopped at the first piece, with most of the rows
// still to come), or standard output failing. What was written is whole lines of the
// report's beginning, never passed off as the whole.
TEST(SerialRegistry, AReportCutShortEndsInFailureWithOneLine) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  const testing::TempDir dir;
  const std::string expected =
      FillReportRegistry(server, dir.Path(), 0, 20 * line::kReportBatchRows);

  std::string written;
  int calls = 0;
  const store::ExportOutput closed = [&calls](std::string_view) {
    ++calls;
    return std::make_error_code(std::errc::broken_pipe);
  };
  std::ostringstream err;
  EXPECT_EQ(app::RunWindowlessCommand(LineReportCommand(), dir.Path(), closed, err), 1);
  EXPECT_EQ(err.str(), "keyburn: cannot write the report to standard output: " +
                           std::make_error_code(std::errc::broken_pipe).message() + "\n");
  EXPECT_EQ(calls, 1);

  const store::ExportOutput stopping = [&](std::string_view bytes) {
    if (written.empty()) {
      EXPECT_TRUE(server.Stop());
    }
    written += bytes;
    return std::error_code();
  };
  std::ostringstream lost;
  EXPECT_EQ(app::RunWindowlessCommand(LineReportCommand(), dir.Path(), stopping, lost), 1);
  const std::string message = lost.str();
  EXPECT_THAT(message, ::testing::StartsWith("keyburn: the serial registry "));
  EXPECT_THAT(message, HasSubstr("cannot be read"));
  EXPECT_THAT(message, ::testing::EndsWith(" (the report is cut short)\n"));
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  ASSERT_GT(written.size(), 0u);
  EXPECT_LT(written.size(), expected.size());
  EXPECT_EQ(expected.substr(0, written.size()), written);
  EXPECT_TRUE(written.ends_with("\r\n"));
}

// A Latin-2 locale made for the test (a fresh system has none); empty when it cannot be.
std::string MakeLatin2Locale(const std::filesystem::path& folder) {
  const std::string name = "hu_HU.ISO-8859-2";
  const std::string make =
      "localedef -c -i hu_HU -f ISO-8859-2 '" + (folder / name).string() + "' >/dev/null 2>&1";
  // With -c, localedef writes the locale in spite of warnings but may still report failure, so the
  // file it made decides as well.
  if (std::system(make.c_str()) != 0 && !std::filesystem::exists(folder / name / "LC_CTYPE"))
    return {};
  // setlocale looks for the name in this folder, which therefore has to exist for as long as the
  // locale is used.
  setenv("LOCPATH", folder.c_str(), 1);
  return name;
}

// Names with accented letters travel as UTF-8 both ways, whatever the locale the program
// runs in (the Linux view takes the user's, which may be Latin-2): the server holds the
// very characters, not their bytes read as another code page, and they come back whole.
TEST(SerialRegistry, AccentedStationAndWorkfileNamesReachTheServerAndComeBackIntact) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  const testing::TempDir locales;
  std::vector<std::string> localeNames = {"C", "C.UTF-8"};
  if (const std::string latin2 = MakeLatin2Locale(locales.Path()); !latin2.empty())
    localeNames.push_back(latin2);
  const std::string hungarian = "Gy\u0151r-\u00dctem";   // Győr-Ütem
  const std::string german = "Pr\u00fcfplatz S\u00fcd";  // Prüfplatz Süd
  for (const std::string& locale : localeNames) {
    ASSERT_NE(std::setlocale(LC_ALL, locale.c_str()), nullptr) << locale;
    // Every locale starts with no tables. Otherwise attempt 1 would count as already sent, and the
    // query below would read the letters stored under the previous locale.
    ASSERT_TRUE(server.Psql("postgres",
                            "DROP TABLE IF EXISTS keyburn_attempts, keyburn_serials,"
                            " keyburn_schema"));
    SerialRegistry registry(server.Connection(), hungarian);
    ASSERT_EQ(registry.Reserve(0x1000, 0x42).outcome, Reservation::Outcome::Reserved)
        << locale << ": " << registry.Reason();
    line::Attempt attempt;
    attempt.seq = 1;
    attempt.time = "2026-12-16T10:20:15+01:00";
    attempt.entry.action = "program";
    attempt.entry.result = "ok";
    attempt.entry.verify = "mismatch";
    attempt.entry.ser0 = "1000";
    attempt.entry.ser1 = "0042";
    attempt.entry.workfile = german;
    ASSERT_TRUE(registry.Record({attempt})) << locale << ": " << registry.Reason();

    // Characters, not bytes: nine and thirteen of them, in UTF-8 on the server.
    EXPECT_EQ(server.Query("postgres",
                           "SELECT length(station), encode(convert_to(station, 'UTF8'), 'hex'),"
                           " length(workfile), encode(convert_to(workfile, 'UTF8'), 'hex')"
                           " FROM keyburn_attempts"),
              "9|4779c591722dc39c74656d|13|5072c3bc66706c61747a2053c3bc64\n")
        << locale;
    // Another station is told who holds the serial, in the same letters, and the report
    // names the station so.
    SerialRegistry other(server.Connection(), german);
    const Reservation held = other.Reserve(0x1000, 0x42);
    EXPECT_EQ(held.outcome, Reservation::Outcome::HeldElsewhere) << locale;
    EXPECT_EQ(held.station, hungarian) << locale;
    std::ostringstream report;
    ASSERT_TRUE(other.WriteReport("", report)) << locale << ": " << other.Reason();
    EXPECT_THAT(report.str(), HasSubstr("programmed," + hungarian + ",2026-12-16,,1\r\n"))
        << locale;
    EXPECT_THAT(report.str(), HasSubstr("reserved," + hungarian + ",")) << locale;
  }
  // The locale and LOCPATH belong to the whole process: both are put back before the folder goes,
  // so that later tests do not inherit them.
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
}

}  // namespace
}  // namespace kb
