// The run from start-up to its first card, and the ways initialisation fails.
#include <gtest/gtest.h>

#include <fstream>

#include "app/StartUp.h"
#include "support/RunStory.h"

namespace kb {
namespace {

using testing::RunStory;

// Times count from the story's start at 0 ms. RunToIdle carries the run past the early messages,
// so WhenShown looks up afterwards when each one appeared.
TEST(Initialisation, AGoodProgrammerIsIdentifiedItsTableReadAndTheCardShown) {
  RunStory s;
  s.clock.Advance(100);
  EXPECT_EQ(s->Pmsg.Caption(), "INIT SERIAL PORT");
  const std::int64_t idle = s.RunToIdle();
  EXPECT_EQ(s.WhenShown("INIT OK."), 2000);
  EXPECT_EQ(s.WhenShown("READING CARD"), 4000);
  EXPECT_TRUE(s->Run.FirstCard);
  EXPECT_EQ(s->Eos0.Text(), "0000");  // a blank card
  EXPECT_TRUE(s->Bprg.Enabled());
  EXPECT_EQ(s->Bprg.Caption(), "&PROGRAM");
  // The key fields show the simulator's factory table, Key1 source 0 with Simple.
  EXPECT_EQ(s->Ek10.Text(), "100A");
  EXPECT_EQ(s->Ek13.Text(), "103A");
  EXPECT_GT(idle, 4000);
  // The RTS pulse: dropped at 600 ms, raised again 200 ms later.
  bool dropped = false;
  // One entry with RTS off is enough; its time is not checked here.
  for (const auto& change : s.programmer.LineHistory()) dropped = dropped || !change.rtsOn;
  EXPECT_TRUE(dropped);
}

// Each case checks the same course: at failAtMs the code appears with one beep, 3 s later the text
// replaces it, and the run halts with the port closed. The port box stays enabled, so another port
// can be picked before RESTART.
TEST(Initialisation, FailuresShowTheirCodeThenTheirTextAndOfferRestart) {
  struct Case {
    const char* name;
    sim::Faults faults;
    std::int64_t failAtMs;
    const char* diagnostic;
    const char* text;
  };
  sim::Faults silent;
  silent.silent = true;
  sim::Faults version;
  version.versionWords = std::array<std::uint16_t, 2>{1033, 294};
  sim::Faults wrongText;
  wrongText.identificationText = "Zorvan HCS410 PROGRAMMER.";
  sim::Faults modemLine;
  modemLine.activeModemLines = programmer::kModemDsr;
  sim::Faults cut;
  cut.cutShortBy = 1;
  // Different faults can share a code or a text. A reply cut short by 1 gives code 24 at 1300 ms,
  // just as silence does, while codes 25 and 26 both end in UNKNOWN PROGRAMMER. The modem line
  // fails earliest, at 400 ms, before the RTS pulse is due at 600.
  const Case cases[] = {
      {"no programmer", silent, 1300, "Init Error:   24", "WRONG OR NO PROGRAMMER"},
      {"version 294", version, 1400, "Init Error:   26", "UNKNOWN PROGRAMMER"},
      {"other text", wrongText, 1400, "Init Error:   25", "UNKNOWN PROGRAMMER"},
      {"modem line", modemLine, 400, "Init Error:   21", "CONNECTION OR POWER ERROR"},
      {"reply cut short", cut, 1300, "Init Error:   24", "WRONG OR NO PROGRAMMER"},
  };
  for (const Case& c : cases) {
    RunStory s;
    s.programmer.SetFaults(c.faults);
    // Compared as a difference, so beeps made while the story was set up do not matter.
    const int beeps = s.beeper.Count();
    s.clock.Advance(c.failAtMs);
    EXPECT_EQ(s->Pmsg.Caption(), c.diagnostic) << c.name;
    EXPECT_EQ(s.beeper.Count(), beeps + 1) << c.name;
    s.clock.Advance(3000);
    EXPECT_EQ(s->Pmsg.Caption(), c.text) << c.name;
    EXPECT_EQ(s->Bprg.Caption(), "&RESTART") << c.name;
    EXPECT_TRUE(s->Bprg.Enabled()) << c.name;
    EXPECT_TRUE(s->Cpsp.Enabled()) << c.name;
    EXPECT_FALSE(s->Bdel.Enabled()) << c.name;
    EXPECT_FALSE(s->Link.IsOpen()) << c.name;

    // RESTART once the fault is gone runs the whole initialisation again.
    s.programmer.ClearFaults();
    // Lower bound for the lookups below: without it WhenShown could find the INIT SERIAL PORT of
    // the first, failed run.
    const std::int64_t restart = s.clock.NowMs();
    s->Bprg.Click();
    s.clock.Advance(100);
    EXPECT_EQ(s.WhenShown("INIT SERIAL PORT", restart), restart + 100) << c.name;
    s.RunToIdle();
    EXPECT_TRUE(s.WhenShown("INIT OK.", restart).has_value()) << c.name;
  }
}

TEST(Initialisation, AModemLineBeforeThePulseMeansNoPulse) {
  RunStory s;
  sim::Faults faults;
  faults.activeModemLines = programmer::kModemCts;
  s.programmer.SetFaults(faults);
  s.clock.Advance(5000);
  // A pulse would show as RTS off while DTR is on. Both lines off together is allowed.
  for (const auto& change : s.programmer.LineHistory()) EXPECT_TRUE(change.rtsOn || !change.dtrOn);
  EXPECT_FALSE(s.WhenExecuted(104).has_value());
}

TEST(Initialisation, ABadKeyTableChecksumFallsBackToTheDefaultKeys) {
  RunStory s;
  {
    // The inner block closes the stream, so the keys are on disk before the clock moves.
    std::ofstream keys(s.dir.Path() / "HcsKeys.txt");
    keys << "# demonstration\n";
    // Only the last digit differs between lines: the first ends in 0, the fourth in 3. ABCD in
    // Ek10 and 0000 in Ek13 therefore match the first line.
    for (int i = 0; i < 10; ++i) keys << "ABCD00000000000" << i << "\n";
  }
  sim::Faults faults;
  faults.badKeyTableChecksum = true;
  s.programmer.SetFaults(faults);
  const int beeps = s.beeper.Count();
  s.clock.Advance(1900);
  EXPECT_EQ(s->Pmsg.Caption(), "DATA READ ERROR");
  EXPECT_EQ(s.beeper.Count(), beeps + 1);
  // Unlike the failures above, this one does not halt the run: the error stands for a while, then
  // initialisation completes with the keys from the file.
  s.clock.Advance(3000);
  EXPECT_EQ(s->Pmsg.Caption(), "INIT OK.");
  EXPECT_EQ(s->Ek10.Text(), "ABCD");
  EXPECT_EQ(s->Ek13.Text(), "0000");
}

// The run ticks CBma itself, which leaves the port box open to the operator without a click.
TEST(Initialisation, AHeldPortTicksModifyAllDataAndAPortChangeRestartsAtOnce) {
  RunStory s;
  s.port.SetOpenOutcome(programmer::OpenResult::Unavailable);
  s.clock.Advance(200);
  EXPECT_EQ(s->Pmsg.Caption(), "Init Error:   30");
  EXPECT_TRUE(s->CBma.Checked());
  EXPECT_TRUE(s->Cpsp.Enabled());
  s.clock.Advance(3000);
  EXPECT_EQ(s->Pmsg.Caption(), "SERIAL PORT IS USED");

  // Lifts the forced outcome, so the next open can succeed.
  s.port.SetOpenOutcome(std::nullopt);
  const std::int64_t change = s.clock.NowMs();
  // Index 3 is port 4, as the last check shows. The choice alone restarts the run, within 50 ms
  // and without RESTART.
  s->Cpsp.OperatorSelect(3);
  s.clock.Advance(50);
  EXPECT_EQ(s.WhenShown("INIT SERIAL PORT", change), change + 50);
  s.RunToIdle();
  EXPECT_EQ(s.port.OpenPort(), 4);
}

TEST(Initialisation, APortChangeByTheProgramDoesNotRestart) {
  RunStory s;
  s.RunToIdle();
  const std::int64_t now = s.clock.NowMs();
  // Sets the index without OperatorSelect, then calls the handler by hand. State 100, where a
  // restart would begin, must not run after this moment.
  s->Cpsp.SetItemIndex(5);
  if (s->Cpsp.OnChange) s->Cpsp.OnChange();  // as if the box fired without the focus
  s.clock.Advance(1000);
  EXPECT_FALSE(s.WhenExecuted(100, now).has_value());
}

// The notice is shown before the clock first moves, so it holds back the whole initialisation.
TEST(Initialisation, AStartNoticeStandsThreeSecondsAndKeepsItsDetailsAsTheHint) {
  RunStory s;
  const int beeps = s.beeper.Count();
  app::ShowStartNotice(*s, "Ports.txt: line 2 ignored", "Ports.txt: line 2 ignored\nline 2: x");
  EXPECT_EQ(s.beeper.Count(), beeps + 1);
  EXPECT_EQ(s->Pmsg.Caption(), "Ports.txt: line 2 ignored");
  s.clock.Advance(2999);
  EXPECT_EQ(s->Pmsg.Caption(), "Ports.txt: line 2 ignored");
  s.RunToIdle();
  EXPECT_EQ(s.WhenShown("INIT SERIAL PORT"), 3000);
  // The 1900 ms after INIT SERIAL PORT match an undisturbed start, which goes from 100 to 2000 ms:
  // the notice shifts the run but does not stretch it.
  EXPECT_EQ(s.WhenShown("INIT OK."), 4900);
  // The hint outlives the caption, so the details can still be read at idle.
  EXPECT_EQ(s->Pmsg.Hint(), "Ports.txt: line 2 ignored\nline 2: x");
}

}  // namespace
}  // namespace kb
