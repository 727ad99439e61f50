// Stations on a line sharing a serial registry on a real PostgreSQL server of the
// test's own, with the simulated programmer on the virtual clock: serials reserved
// before any card is programmed, stations in parallel processes that never program the
// same serial, a registry that goes away mid-batch, a station killed between a
// reservation and its result, and failed serials given back or discarded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/StationOptions.h"
#include "card/WordText.h"
#include "card/window/WordField.h"
#include "line/posix/PostgresServer.h"
#include "store/AtomicFile.h"
#include "store/WorkfileFiles.h"
#include "support/RunStory.h"

namespace kb {
namespace {

using ::testing::HasSubstr;
using testing::PostgresServer;
using testing::RunStory;
using ::testing::StartsWith;

app::StationOptions LineOptions(const PostgresServer& server, const std::string& station,
                                bool advance) {
  app::StationOptions options;
  options.advanceSerial = advance;
  options.autoProgram = advance;
  options.registry = server.Connection();
  options.stationName = station;
  return options;
}

// A station in the idle loop, Manual Entry, SER_1 0042, SER_0 `ser0`, started with
// `options` in Keyburn.ini.
struct LineStory : RunStory {
  LineStory(const app::StationOptions& options, const char* ser0) {
    EXPECT_TRUE(app::WriteStationOptions(app::StationOptionsFile(dir.Path()), options).Ok());
    kbrn->Ens1.SetText("0042");
    kbrn->Ens0.SetText(ser0);
    Restart();
    kbrn->Ens1.SetText("0042");
    kbrn->Ens0.SetText(ser0);
    RunToIdle();
  }
  // Presses PROGRAM at the next idle tick and runs until the run is idle again.
  void Program() {
    const std::int64_t idle = AdvanceUntilNext(600);
    kbrn->Bprg.Click();
    clock.AdvanceTo(idle + 100);
    AdvanceUntilNext(600);
  }
  // A blank card put in and taken out again after it was programmed.
  void FeedBlankCard() {
    programmer.InsertBlankCard();
    clock.Advance(8000);
    programmer.RemoveCard();
    clock.Advance(1000);
  }
  int SentPrograms() {
    int count = 0;
    for (const auto& record : programmer.CommandHistory()) count += record.command == 'P' ? 1 : 0;
    return count;
  }
};

// "0042 1000" for every card of the workfile `name` in `dir`.
std::set<std::string> WorkfileSerials(const std::filesystem::path& dir, const char* name) {
  std::set<std::string> serials;
  store::Workfile workfile;
  if (!store::LoadWorkfile(dir, name, workfile)) return serials;
  for (int slot = 1; slot <= workfile.CardCount; ++slot) {
    const auto& card = workfile.Slot(slot);
    char text[16];
    std::snprintf(text, sizeof text, "%04X %04X", card[card::word::Ser1], card[card::word::Ser0]);
    serials.insert(text);
  }
  return serials;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::set<std::string> SetOf(const std::string& text) {
  const auto lines = Lines(text);
  return {lines.begin(), lines.end()};
}

// "0042 1000" for each card the journal in `dir` says was programmed ok.
std::set<std::string> JournalProgrammed(const std::filesystem::path& dir) {
  std::set<std::string> serials;
  std::ifstream in(dir / "Journal-2026-12.csv", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  for (const std::string& line : Lines(text.str())) {
    const std::string rest = RunStory::AfterTime(line);
    if (!rest.starts_with("program,ok,")) continue;
    // program,ok,verify,ser0,ser1,...
    std::vector<std::string> fields;
    std::stringstream columns(rest);
    for (std::string field; std::getline(columns, field, ',');) fields.push_back(field);
    serials.insert(fields[4] + " " + fields[3]);
  }
  return serials;
}

constexpr const char* kSerialsOf =
    "SELECT lpad(upper(to_hex(ser1)), 4, '0') || ' ' || lpad(upper(to_hex(ser0)), 4, '0')"
    " FROM keyburn_serials WHERE ";

TEST(LineOfStations, EightStationsFromTheSameSerialNeverProgramTheSameOne) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  constexpr int kStations = 8;
  constexpr int kCards = 100;
  const testing::TempDir folders;
  std::vector<pid_t> children;
  for (int station = 0; station < kStations; ++station) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid > 0) {
      children.push_back(pid);
      continue;
    }
    // The station: a batch of blank cards programmed on insertion, two workfiles of 50.
    int status = 1;
    {
      LineStory s(LineOptions(server, "S" + std::to_string(station), true), "1000");
      s.programmer.RemoveCard();
      s.clock.Advance(1000);
      for (int card = 0; card < kCards; ++card) {
        if (card == kCards / 2) {
          // A workfile holds 50 cards: the operator opens another and goes on with the
          // serial the station holds.
          const std::string next = s->Ens0.Text();
          s->RGem.Click(0);
          s->Ccdf.OperatorType("Second");
          s->Bopn.Click();
          s->RGem.Click(1);
          s->Ens1.SetText("0042");
          s->Ens0.SetText(next);
          s.clock.Advance(1000);
        }
        s.FeedBlankCard();
      }
      if (s->Station.counters.Good() == kCards && s.SentPrograms() == kCards) status = 0;
      // The parent reads what the station left.
      std::filesystem::copy(s.dir.Path(), folders.Path() / std::to_string(station));
    }
    _exit(status);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "a station did not program " << kCards << " cards";
  }

  EXPECT_EQ(server.Query("postgres",
                         "SELECT count(*), count(DISTINCT (ser1, ser0)) FROM keyburn_serials"
                         " WHERE state = 'programmed'"),
            "800|800\n");
  EXPECT_EQ(server.Query("postgres",
                         "SELECT count(*) FROM keyburn_serials WHERE state <> "
                         "'programmed' AND station <> ''"),
            "8\n")
      << "each station holds the next serial, reserved";
  for (int station = 0; station < kStations; ++station) {
    const std::string name = "S" + std::to_string(station);
    const auto registry = SetOf(server.Query(
        "postgres", std::string(kSerialsOf) + "state = 'programmed' AND station = '" + name + "'"));
    EXPECT_EQ(registry.size(), static_cast<std::size_t>(kCards)) << name;
    const std::filesystem::path dir = folders.Path() / std::to_string(station);
    std::set<std::string> workfiles = WorkfileSerials(dir, "Newfile");
    workfiles.merge(WorkfileSerials(dir, "Second"));
    EXPECT_EQ(workfiles, registry) << name;
    EXPECT_EQ(JournalProgrammed(dir), registry) << name;
    // Each attempt reached the registry once: two lines per card.
    EXPECT_EQ(server.Query("postgres",
                           "SELECT count(*), count(DISTINCT seq) FROM keyburn_attempts"
                           " WHERE station = '" +
                               name + "'"),
              std::to_string(2 * kCards) + "|" + std::to_string(2 * kCards) + "\n")
        << name;
  }
}

}  // namespace
}  // namespace kb

namespace kb {
namespace {

std::string RowOf(const PostgresServer& server, int ser0) {
  return server.Query("postgres",
                      "SELECT state || ' ' || station FROM keyburn_serials"
                      " WHERE ser1 = 66 AND ser0 = " +
                          std::to_string(ser0));
}

TEST(LineOfStations, TheRegistryAwayMidBatchRefusesProgramAndTakesTheBacklogOnce) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  LineStory s(LineOptions(server, "A", true), "2000");
  s.programmer.RemoveCard();
  s.clock.Advance(1000);
  for (int card = 0; card < 3; ++card) s.FeedBlankCard();
  ASSERT_EQ(s.SentPrograms(), 3);
  ASSERT_EQ(s->Ens0.Text(), "2003");
  ASSERT_EQ(RowOf(server, 0x2003), "reserved A\n");
  // One commit a card: its serial marked programmed, its two journal lines and the next
  // serial's reservation share one transaction (so one time, the transaction's).
  EXPECT_EQ(server.Query("postgres",
                         "SELECT count(*) FROM keyburn_serials a JOIN keyburn_serials b"
                         " ON b.ser1 = a.ser1 AND b.ser0 = a.ser0 + 1 AND b.reserved_at ="
                         " a.finished_at WHERE a.ser1 = 66 AND a.state = 'programmed'"),
            "3\n");
  EXPECT_EQ(server.Query("postgres",
                         "SELECT count(*) FROM keyburn_attempts t JOIN keyburn_serials a"
                         " ON t.ser0 = lpad(upper(to_hex(a.ser0)), 4, '0')"
                         " AND t.received_at = a.finished_at WHERE a.state = 'programmed'"),
            "6\n");

  ASSERT_TRUE(server.Stop());
  // 2003 was reserved before: that card is programmed. SER_0 cannot move on without the
  // registry, so the batch stops there.
  s.FeedBlankCard();
  EXPECT_EQ(s.SentPrograms(), 4);
  EXPECT_EQ(s->Ens0.Text(), "2003");
  // The batch stops for the registry, not for the serial it could not move on from.
  s.programmer.InsertBlankCard();
  s.clock.Advance(3000);
  EXPECT_EQ(s.SentPrograms(), 4);
  EXPECT_EQ(s->Pmsg.Caption(), "NO SERIAL REGISTRY, F8: GO ON");
  EXPECT_THAT(s->Pmsg.Hint(), HasSubstr("0042 2003: "));
  // PROGRAM has no reservation to take: refused, nothing sent, a lasting message.
  s.Program();
  s.Program();
  EXPECT_EQ(s.SentPrograms(), 4) << "no card is programmed without a reservation";
  EXPECT_EQ(s->Pmsg.Caption(), "NO SERIAL REGISTRY");
  EXPECT_THAT(s->Pmsg.Hint(), HasSubstr("cannot be reached"));
  s.clock.Advance(4000);
  EXPECT_EQ(s->Pmsg.Caption(), "NO SERIAL REGISTRY") << "it stands while the registry is away";
  EXPECT_THAT(RunStory::AfterTime(s.JournalOutcomes().back()),
              StartsWith("program,NO SERIAL REGISTRY,,2003,"));
  // Reading cards goes on.
  EXPECT_EQ(s->Eos0.Text(), "0000");
  s.programmer.RemoveCard();
  s.clock.Advance(1000);

  ASSERT_TRUE(server.Start());
  s.clock.Advance(6000);  // the idle loop's next try
  EXPECT_NE(s->Pmsg.Caption(), "NO SERIAL REGISTRY");
  EXPECT_EQ(RowOf(server, 0x2003), "programmed A\n");
  EXPECT_EQ(s->Ens0.Text(), "2004");
  s->AcknowledgeStop();
  s.FeedBlankCard();
  EXPECT_EQ(s.SentPrograms(), 5);
  EXPECT_EQ(RowOf(server, 0x2004), "programmed A\n");

  // Every journal line reached the registry once, in order.
  std::string journal;
  for (const std::string& line : s.Journal()) {
    std::vector<std::string> fields;
    std::stringstream columns(line);
    for (std::string field; std::getline(columns, field, ',');) fields.push_back(field);
    journal += fields[2] + "|" + fields[4] + "\n";
  }
  EXPECT_EQ(server.Query("postgres", "SELECT result, ser0 FROM keyburn_attempts ORDER BY seq"),
            journal);
  EXPECT_EQ(server.Query("postgres", "SELECT count(DISTINCT seq) FROM keyburn_attempts"),
            std::to_string(s.Journal().size()) + "\n");
  const auto outbox = store::ReadFileUpTo(s.dir.Path() / "LineOutbox.csv", 1 << 20);
  EXPECT_THAT(outbox.bytes, StartsWith("last_seq="));
  // Nothing left to send: the station's identity, and the reservation held for the next
  // card.
  const auto kept = Lines(outbox.bytes);
  ASSERT_EQ(kept.size(), 3u) << outbox.bytes;
  EXPECT_THAT(kept[1], StartsWith("id="));
  EXPECT_THAT(kept[2], StartsWith("reserved=0042:"));
}

// The program ends (killed) at a point of a PROGRAM; its next start settles the
// reservation from its journal and workfile.
TEST(LineOfStations, AStationKilledBetweenReservationAndResultSettlesItAtItsNextStart) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  struct Case {
    int killedBefore;  // the run state that never ran
    const char* row;   // the serial's row after the next start
  };
  const Case cases[] = {
      {301, ""},                // reserved, nothing sent: free again
      {303, "reserved K\n"},    // sent, no result: the card may hold it; left for all to see
      {321, "programmed K\n"},  // the workfile holds the card
  };
  int ser0 = 0x3000;
  for (const Case& c : cases) {
    LineStory s(LineOptions(server, "K", false),
                card::FormatWordText(static_cast<std::uint16_t>(ser0)).c_str());
    const std::int64_t idle = s.AdvanceUntilNext(600);
    s->Bprg.Click();
    s.clock.AdvanceTo(idle + 100);
    s.AdvanceUntilNext(c.killedBefore);
    EXPECT_EQ(RowOf(server, ser0), "reserved K\n") << c.killedBefore;
    s.Restart();
    EXPECT_EQ(RowOf(server, ser0), c.row) << c.killedBefore;
    ++ser0;
  }
}

TEST(LineOfStations, AFailedSerialIsGivenBackOrDiscardedAsAsked) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  for (const bool discard : {false, true}) {
    app::StationOptions options = LineOptions(server, discard ? "D" : "R", false);
    options.discardFailedSerial = discard;
    const int ser0 = discard ? 0x4001 : 0x4000;
    const std::string text = card::FormatWordText(static_cast<std::uint16_t>(ser0));
    LineStory s(options, text.c_str());
    sim::Faults faults;
    faults.forcedResult = 'E';
    s.programmer.SetFaults(faults);
    s.Program();
    EXPECT_EQ(RowOf(server, ser0), discard ? "discarded D\n" : "") << discard;
    EXPECT_THAT(RunStory::AfterTime(s.JournalOutcomes().back()),
                StartsWith(std::string("program,12 CARD PROGRAM ERROR; serial ") +
                           (discard ? "discarded" : "reused") + ",,"))
        << discard;
    // Again, the card taking it now: a reused serial is programmed, a discarded one never.
    s.programmer.SetFaults({});
    s.clock.Advance(6000);
    s->Ens0.SetText(text);
    s.Program();
    EXPECT_EQ(s.SentPrograms(), discard ? 1 : 2) << discard;
    EXPECT_EQ(RowOf(server, ser0), discard ? "discarded D\n" : "programmed R\n") << discard;
  }
}

TEST(LineOfStations, ASerialAnotherStationHoldsIsRefusedNamingIt) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  ASSERT_TRUE(server.Psql("postgres", "SELECT 1"));
  {
    LineStory first(LineOptions(server, "North-7", false), "5000");
    first.Program();
    ASSERT_EQ(RowOf(server, 0x5000), "programmed North-7\n");
  }
  ASSERT_TRUE(server.Psql("postgres",
                          "INSERT INTO keyburn_serials (ser1, ser0, state, station)"
                          " VALUES (66, 20481, 'reserved', 'South-3')"));
  LineStory s(LineOptions(server, "B", false), "5000");
  s.Program();
  EXPECT_EQ(s->Pmsg.Caption(), "SERIAL ALREADY RECORDED");
  EXPECT_THAT(s->Pmsg.Hint(), HasSubstr("North-7"));
  s->Ens0.SetText("5001");
  s.Program();
  EXPECT_EQ(s->Pmsg.Caption(), "RESERVED BY South-3");
  EXPECT_THAT(s->Pmsg.Hint(), HasSubstr("0042 5001"));
  EXPECT_EQ(s.SentPrograms(), 0);
  const auto lines = s.JournalOutcomes();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(RunStory::AfterTime(lines[0]),
              StartsWith("program,SERIAL ALREADY RECORDED,,5000,0042"));
  EXPECT_THAT(RunStory::AfterTime(lines[1]), StartsWith("program,RESERVED BY South-3,,5001,0042"));
}

// PROGRAM reserves the serial in the entry fields at the idle tick; the frame leaves half
// a second later. SER_0 (or SER_1) edited in between must not reach the card unreserved:
// the card takes the serial PROGRAM reserved, and the fields show it again.
TEST(LineOfStations, ASerialEditedAfterPROGRAMWasTakenNeverReachesTheCardUnreserved) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  for (const char* field : {"Ens0", "Ens1"}) {
    const bool ser0 = std::string(field) == "Ens0";
    LineStory s(LineOptions(server, field, false), ser0 ? "6000" : "6100");
    const std::int64_t idle = s.AdvanceUntilNext(600);
    s->Bprg.Click();
    s.clock.AdvanceTo(idle + 100);  // the idle tick took PROGRAM and reserved the serial
    (ser0 ? s->Ens0 : s->Ens1).SetText(ser0 ? "6001" : "0043");
    s.AdvanceUntilNext(600);
    ASSERT_EQ(s.SentPrograms(), 1) << field;
    const auto& card = s.programmer.Card();
    ASSERT_TRUE(card.has_value());
    const std::uint16_t sentSer0 = (*card)[static_cast<std::size_t>(card::word::Ser0)];
    const std::uint16_t sentSer1 = (*card)[static_cast<std::size_t>(card::word::Ser1)];
    EXPECT_EQ(sentSer0, ser0 ? 0x6000 : 0x6100) << field;
    EXPECT_EQ(sentSer1, 0x42) << field;
    EXPECT_EQ(RowOf(server, sentSer0), std::string("programmed ") + field + "\n") << field;
    EXPECT_EQ(server.Query("postgres", "SELECT count(*) FROM keyburn_serials WHERE station = '" +
                                           std::string(field) + "'"),
              "1\n")
        << field << ": nothing else reserved, nothing left open";
    EXPECT_EQ(s->Ens0.Text(), ser0 ? "6000" : "6100") << field;
    EXPECT_EQ(s->Ens1.Text(), "0042") << field;
    EXPECT_EQ(WorkfileSerials(s.dir.Path(), "Newfile"),
              std::set<std::string>{ser0 ? "0042 6000" : "0042 6100"})
        << field;
  }
}

}  // namespace
}  // namespace kb
