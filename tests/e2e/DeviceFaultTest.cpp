// A broken device at every state of the run: whatever fails, the run ends in one
// of its halts (or carries on where the fault does not matter), never hangs and
// never crashes, and RESTART brings it back once the fault is gone.
#include <gtest/gtest.h>

#include <functional>

#include "support/RunStory.h"

namespace kb {
namespace {

using testing::RunStory;

// clear has to undo exactly what inject did, or RESTART would meet the same fault again. The name
// only labels a failed check.
struct Fault {
  const char* name;
  std::function<void(RunStory&)> inject;
  std::function<void(RunStory&)> clear;
};

std::vector<Fault> Faults() {
  // Starts from a fresh sim::Faults, so a case carries one fault alone. The change is captured by
  // copy because the returned function outlives this call.
  auto withFaults = [](auto change) {
    return [change](RunStory& s) {
      sim::Faults faults;
      change(faults);
      s.programmer.SetFaults(faults);
    };
  };
  auto clearFaults = [](RunStory& s) { s.programmer.ClearFaults(); };
  auto failing = [](sim::SerialCall call, bool on) {
    return [call, on](RunStory& s) { s.port.SetFailing(call, on); };
  };
  return {
      {"silence", withFaults([](sim::Faults& f) { f.silent = true; }), clearFaults},
      {"stray byte", withFaults([](sim::Faults& f) { f.strayByteBeforeReply = 0x5A; }),
       clearFaults},
      {"cut short", withFaults([](sim::Faults& f) { f.cutShortBy = 1; }), clearFaults},
      {"modem line", withFaults([](sim::Faults& f) { f.activeModemLines = programmer::kModemDcd; }),
       clearFaults},
      {"read fails", failing(sim::SerialCall::Read, true), failing(sim::SerialCall::Read, false)},
      {"write fails", failing(sim::SerialCall::Write, true),
       failing(sim::SerialCall::Write, false)},
      {"status fails", failing(sim::SerialCall::GetModemStatus, true),
       failing(sim::SerialCall::GetModemStatus, false)},
  };
}

// Where the run rests after a failure, or carries on.
bool Resting(RunStory& s) { return s->Run.State == 181 || s->Run.State == 922; }

// Each pairing of fault and state gets a story of its own, so no case inherits anything from
// another. The run is driven to the state, broken, given 30 s of virtual time, mended, and
// expected back at idle state 600.
TEST(DeviceFaults, AtEveryStateTheRunEndsInAHaltOrCarriesOnAndRestartRecovers) {
  struct Path {
    int state;
    programmer::Request request;
  };
  using enum programmer::Request;
  const Path paths[] = {
      {101, None},    {103, None},    {106, None},    {107, None},    {108, None},
      {110, None},    {111, None},    {201, None},    {202, None},    {203, None},
      {204, None},    {205, None},    {600, None},    {601, None},    {602, None},
      {300, Program}, {301, Program}, {302, Program}, {303, Program}, {310, Program},
      {320, Program}, {400, Delete},  {401, Delete},  {402, Delete},  {403, Delete},
      {500, Modify},  {501, Modify},  {502, Modify},  {503, Modify},
  };
  for (const Fault& fault : Faults()) {
    for (const Path& path : paths) {
      const std::string where = std::string(fault.name) + " at " + std::to_string(path.state);
      RunStory s;
      // Card actions start from idle, so the request is planted at a 600 tick, straight into the
      // run and past the buttons. The 600s come through here too, with None; lower states are met
      // on the way from start-up.
      if (path.state >= 300) {
        s.RunToIdle();
        s.AdvanceUntilNext(600);
        s->Run.PendingRequest = path.request;
      }
      s.AdvanceUntilNext(path.state, 20000);
      fault.inject(s);
      s.clock.Advance(30000);
      ASSERT_TRUE(s->Tsht.Running()) << where;
      ASSERT_FALSE(s.terminated) << where;
      // Taken before the repair, since only a halted run gets the click below. In a run that
      // carried on, the same button is PROGRAM.
      const bool halted = Resting(s);
      if (halted) {
        EXPECT_EQ(s->Bprg.Caption(), "&RESTART") << where;
      }

      fault.clear(s);
      if (halted) s->Bprg.Click();
      // A request still waiting would otherwise be taken up at the next idle tick.
      s->Run.PendingRequest = programmer::Request::None;
      s.AdvanceUntilNext(600, 30000);
      EXPECT_EQ(s->Run.State, 600) << where;
      EXPECT_FALSE(Resting(s)) << where;
    }
  }
}

TEST(DeviceFaults, ThePortVanishingShowsTheSystemCallThenTheWindowsText) {
  RunStory s;
  s.RunToIdle();
  s.port.SetFailing(sim::SerialCall::Write, true);
  s.clock.Advance(500);  // the next poll's write fails
  EXPECT_EQ(s->Pmsg.Caption(), "\"WriteFile\" Error");
  // The failed call's name gives way to the general text within these 3 s, and the run halts
  // offering RESTART.
  s.clock.Advance(3000);
  EXPECT_EQ(s->Pmsg.Caption(), "Uncompatible WINDOWS program");
  EXPECT_EQ(s->Bprg.Caption(), "&RESTART");
}

}  // namespace
}  // namespace kb
