// A station whose registry answers late or not at all: the run goes on polling the card
// while PROGRAM waits for its reservation; past the station's deadline the registry
// counts as away, and an answer that still comes is never used; once the registry
// answers again the station goes on, and EXIT never waits for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "line/LineState.h"
#include "simulation/MemoryRegistry.h"
#include "simulation/RegistryBackend.h"
#include "simulation/SimulatedLink.h"
#include "store/TestFiles.h"
#include "support/RunStory.h"

namespace kb {
namespace {

using ::testing::StartsWith;

constexpr const char* kLineOptions =
    "[station]\r\njournal=true\r\n[line]\r\nregistry=simulated\r\nstation=S1\r\n";
// The same at the device's pace: PROGRAM waits for the registry just the same.
constexpr const char* kLineOptionsAtDevicePace =
    "[station]\r\njournal=true\r\npace=device\r\n[line]\r\nregistry=simulated\r\n"
    "station=S1\r\n";

// A station on a registry whose time the test sets (slowMs, hung), SER_0 0300, idle.
struct WaitStory : testing::RunStory {
  simulation::MemoryBackend registry;
  bool killed = false;

  explicit WaitStory(const char* options = kLineOptions) {
    makeLink = [this](const std::string&, const std::string& station,
                      const std::string& id) -> std::unique_ptr<line::RegistryLink> {
      return std::make_unique<simulation::SimulatedLink>(
          [this, station, id](const bool& unreachable) {
            return std::make_unique<simulation::ProcessRegistry>(
                registry.Open(station, id, 1), registry, killed, nullptr, &unreachable);
          },
          registry, clock);
    };
    store::testing::WriteRawFile(dir.Path() / "Keyburn.ini", options);
    Restart();
    kbrn->Ens1.SetText("0042");
    kbrn->Ens0.SetText("0300");
    RunToIdle();
  }
  // PROGRAM pressed at the next idle tick; the time it was pressed.
  std::int64_t PressProgram() {
    const std::int64_t idle = AdvanceUntilNext(600);
    kbrn->Bprg.Click();
    return idle;
  }
  // The 'W' polls the programmer took at or after `fromMs`: the run's ticks going on.
  int PollsSince(std::int64_t fromMs) {
    int polls = 0;
    for (const auto& record : programmer.CommandHistory())
      polls += record.command == 'W' && record.atMs >= fromMs ? 1 : 0;
    return polls;
  }
  std::optional<line::SerialState> StateOf(std::uint16_t ser0) {
    const auto tables = registry.Snapshot();
    const auto row = tables.serials.find({0x0042, ser0});
    if (row == tables.serials.end()) return std::nullopt;
    return row->second.state;
  }
};

TEST(LineRegistryWait, PROGRAMWaitsForAnAnswerInTimeWhileTheCardIsPolled) {
  for (const char* options : {kLineOptions, kLineOptionsAtDevicePace}) {
    SCOPED_TRACE(options);
    WaitStory s(options);
    s.registry.slowMs = 1500;
    const std::int64_t pressed = s.PressProgram();
    s.clock.Advance(1400);
    EXPECT_TRUE(s.programmer.CardWrites().empty()) << "the reservation is not there yet";
    EXPECT_GE(s.PollsSince(pressed), 2) << "the run went on while it waited";
    s.clock.Advance(8000);
    ASSERT_EQ(s.programmer.CardWrites().size(), 1u);
    EXPECT_EQ(s.programmer.CardWrites()[0].ser0, 0x0300);
    EXPECT_EQ(s.StateOf(0x0300), line::SerialState::Programmed);
  }
}

TEST(LineRegistryWait, AnAnswerAfterTheDeadlineIsNeverUsedAndItsReservationGoesBack) {
  for (const bool hung : {false, true})
    for (const char* options : {kLineOptions, kLineOptionsAtDevicePace}) {
      SCOPED_TRACE(hung ? "the registry never answers" : "the registry answers late");
      SCOPED_TRACE(options);
      WaitStory s(options);
      s.registry.slowMs = hung ? 0 : line::kRegistryDeadlineMs + 2000;
      s.registry.hung = hung;
      const std::int64_t pressed = s.PressProgram();
      s.clock.Advance(line::kRegistryDeadlineMs + 500);
      EXPECT_EQ(s->Pmsg.Caption(), "NO SERIAL REGISTRY");
      EXPECT_TRUE(s.WhenShown("NO SERIAL REGISTRY", pressed + line::kRegistryDeadlineMs));
      EXPECT_THAT(s->Pmsg.Hint(), ::testing::HasSubstr("no answer within"));
      EXPECT_GE(s.PollsSince(pressed), 5);
      // Whatever comes later, no card is sent without a reservation held in time.
      s.registry.hung = false;
      s.clock.Advance(10000);
      s.registry.slowMs = 0;
      EXPECT_TRUE(s.programmer.CardWrites().empty());
      EXPECT_NE(s.StateOf(0x0300), line::SerialState::Reserved) << "the late reservation went back";
      EXPECT_THAT(testing::RunStory::AfterTime(s.JournalOutcomes().back()),
                  StartsWith("program,NO SERIAL REGISTRY,,0300,"));
      // The registry answers again: the next PROGRAM goes through, its lines reach it once.
      s.PressProgram();
      s.clock.Advance(9000);
      ASSERT_EQ(s.programmer.CardWrites().size(), 1u);
      EXPECT_EQ(s.StateOf(0x0300), line::SerialState::Programmed);
      EXPECT_EQ(s.registry.Snapshot().attempts.size(), s.Journal().size());
    }
}

TEST(LineRegistryWait, EXITLeavesInItsUsualTimeWhileTheRegistryHangs) {
  for (const bool hung : {false, true}) {
    SCOPED_TRACE(hung ? "hanging" : "answering");
    WaitStory s;
    s.registry.hung = hung;
    s.PressProgram();  // its reservation is awaited when EXIT comes
    const std::int64_t idle = s.AdvanceUntilNext(600);
    s->RequestExit();
    s.clock.AdvanceTo(idle + 10000);
    EXPECT_TRUE(s.terminated);
    const auto left = s.WhenExecuted(901, idle);
    ASSERT_TRUE(left);
    EXPECT_LT(*left - idle, 6000);
  }
}

}  // namespace
}  // namespace kb
