// The simulated programmer's window model: what it says of the card in the slot, the
// limits of its numbers, the fault its controls set, and its refresh on the clock.
#include <gtest/gtest.h>

#include "controls/Beeper.h"
#include "controls/VirtualClock.h"
#include "programmer/FrameBuffer.h"
#include "programmer/Protocol.h"
#include "sim/FaultChoices.h"
#include "sim/window/SimulatorWindow.h"

namespace kb::sim {
namespace {

struct SimulatorFixture {
  controls::VirtualClock clock;
  controls::CountingBeeper beeper;
  SimulatedProgrammer programmer{clock};
  SimulatorWindow window{programmer, 2, clock, beeper};
};

TEST(SimulatorWindowModel, SaysWhatCardIsInTheSlotAndShowsItsWordsInColumns) {
  ChipWords programmed{};
  programmed[6] = 0x0ABC;  // SER_0
  const struct {
    const char* what;
    std::function<void(SimulatedProgrammer&)> put;
    std::string slot;
    std::string line;  // a whole line of the words; empty: no words shown
  } rows[] = {
      {"no card", [](SimulatedProgrammer& p) { p.RemoveCard(); }, "No card in the slot.", ""},
      {"blank", [](SimulatedProgrammer& p) { p.InsertBlankCard(); }, "A blank card is in the slot.",
       "SER_0           0000"},
      {"programmed", [&](SimulatedProgrammer& p) { p.InsertCard(programmed); },
       "A programmed card is in the slot.", "SER_0           0ABC"},
      // One word other than 0 is enough to make a card programmed.
      {"one word set",
       [](SimulatedProgrammer& p) {
         ChipWords words{};
         words[19] = 1;
         p.InsertCard(words);
       },
       "A programmed card is in the slot.", "Transport 1     0001"},
  };
  SimulatorFixture f;
  for (const auto& row : rows) {
    row.put(f.programmer);
    EXPECT_EQ(f.window.Slot.Caption(), row.slot) << row.what;
    const std::string& words = f.window.Words.Caption();
    if (row.line.empty()) {
      EXPECT_EQ(words, "") << row.what;
      continue;
    }
    EXPECT_NE(("\n" + words + "\n").find("\n" + row.line + "\n"), std::string::npos)
        << row.what << ":\n"
        << words;
    // Twenty lines, each a name in sixteen columns and four digits.
    std::size_t lines = 0;
    for (std::size_t start = 0; start <= words.size(); ++lines) {
      const std::size_t end = std::min(words.find('\n', start), words.size());
      EXPECT_EQ(end - start, 20u) << row.what << " line " << lines;
      start = end + 1;
    }
    EXPECT_EQ(lines, 20u) << row.what;
    EXPECT_TRUE(words.starts_with("Key1 word 0     ")) << row.what;
  }
  EXPECT_EQ(f.window.Words.GetFont().family, "Courier");
}

// The numbers hold only what the device may be given: a step, a digit or a paste beyond
// a limit is refused with a beep and the fault keeps its number.
TEST(SimulatorWindowModel, TheDelayAndTheErrorNumberStayWithinTheirLimits) {
  SimulatorFixture f;
  EXPECT_EQ(f.window.Delay.Value(), kDefaultFaultDelayMs);
  EXPECT_EQ(f.window.ErrorNumber.Value(), kDefaultCardErrorNumber);
  const struct {
    const char* what;
    controls::SpinEdit& box;
    std::function<void(controls::SpinEdit&)> act;
    int value;
    bool beeps;
  } rows[] = {
      {"delay to its top", f.window.Delay, [](controls::SpinEdit& b) { b.SetValue(10000); },
       kMaxFaultDelayMs, false},
      {"delay a step above its top", f.window.Delay, [](controls::SpinEdit& b) { b.Step(1); },
       kMaxFaultDelayMs, true},
      {"delay typed beyond its top", f.window.Delay,
       [](controls::SpinEdit& b) {
         b.Select(0, 5);
         b.Paste("20000");
       },
       kMaxFaultDelayMs, true},
      {"delay cleared", f.window.Delay, [](controls::SpinEdit& b) { b.OperatorSetText(""); }, 0,
       false},
      {"delay a step below 0", f.window.Delay, [](controls::SpinEdit& b) { b.Step(-1); }, 0, true},
      {"number a step above the last", f.window.ErrorNumber,
       [](controls::SpinEdit& b) {
         b.SetValue(kLastCardErrorNumber);
         b.Step(1);
       },
       kLastCardErrorNumber, true},
      {"number a step below the first", f.window.ErrorNumber,
       [](controls::SpinEdit& b) {
         b.SetValue(kFirstCardErrorNumber);
         b.Step(-1);
       },
       kFirstCardErrorNumber, true},
      {"number typed anew, first digit", f.window.ErrorNumber,
       [](controls::SpinEdit& b) {
         b.Select(0, 3);
         b.TypeKey('1');
       },
       kFirstCardErrorNumber, false},
      {"number typed anew, all digits", f.window.ErrorNumber,
       [](controls::SpinEdit& b) {
         b.TypeKey('4');
         b.TypeKey('0');
       },
       140, false},
      {"number typed beyond the last", f.window.ErrorNumber,
       [](controls::SpinEdit& b) {
         b.Select(0, 3);
         b.TypeKey('2');
       },
       140, true},
      {"number with a digit too many", f.window.ErrorNumber,
       [](controls::SpinEdit& b) {
         b.SetCaret(3);
         b.TypeKey('0');
       },
       140, true},
  };
  f.window.Fault.OperatorSelect(9);  // a card programming error, by the number
  for (const auto& row : rows) {
    const int beeps = f.beeper.Count();
    row.act(row.box);
    EXPECT_EQ(row.box.Value(), row.value) << row.what;
    EXPECT_EQ(f.beeper.Count() > beeps, row.beeps) << row.what;
    EXPECT_EQ(f.programmer.CurrentFaults().forcedResult,
              std::optional<std::uint8_t>(static_cast<std::uint8_t>(f.window.ErrorNumber.Value())))
        << row.what;
  }
}

TEST(SimulatorWindowModel, TheControlsSetTheFaultWithItsNumbers) {
  SimulatorFixture f;
  EXPECT_EQ(f.window.Fault.Items().size(), kFaultChoices.size());
  EXPECT_EQ(f.window.Fault.ItemIndex(), 0);
  EXPECT_EQ(f.programmer.CurrentFaults(), Faults{});

  f.window.Fault.OperatorSelect(2);  // late replies, by the delay
  EXPECT_EQ(f.programmer.CurrentFaults().lateByMs, kDefaultFaultDelayMs);
  f.window.Delay.Step(1);
  EXPECT_EQ(f.programmer.CurrentFaults().lateByMs, kDefaultFaultDelayMs + 1);
  f.window.ErrorNumber.Step(1);  // not this fault's number
  EXPECT_EQ(f.programmer.CurrentFaults(), FaultsFor(2, kDefaultFaultDelayMs + 1, 0));

  f.window.Fault.OperatorSelect(9);
  EXPECT_EQ(f.programmer.CurrentFaults().forcedResult,
            std::optional<std::uint8_t>(static_cast<std::uint8_t>(kDefaultCardErrorNumber + 1)));
  f.window.Fault.OperatorSelect(0);
  EXPECT_EQ(f.programmer.CurrentFaults(), Faults{});

  f.window.Insert.Click();
  EXPECT_TRUE(f.programmer.HasCard());
  f.window.Remove.Click();
  EXPECT_FALSE(f.programmer.HasCard());
}

// A device whose host has gone quiet does its due work only when called: the window
// calls it every 250 ms, so a card the device has programmed meanwhile shows.
TEST(SimulatorWindowModel, TheRefreshTimerCatchesTheDeviceUpWithTheClock) {
  SimulatorFixture f;
  f.programmer.SetHostLines(true, true);
  f.programmer.InsertBlankCard();
  programmer::FrameBuffer frame;
  programmer::PutCommand(frame, 'P');
  f.programmer.ReceiveFromHost(frame.First(1));
  ChipWords words{};
  words[6] = 0x0123;
  programmer::FillProgramFrame(frame, words);
  f.programmer.ReceiveFromHost(frame.First(programmer::FrameLengthAfter('P')));

  f.window.Refresh.Stop();
  f.clock.Advance(3000);
  EXPECT_EQ(f.window.Slot.Caption(), "A blank card is in the slot.") << "nothing called the device";

  f.window.Refresh.Start();
  f.clock.Advance(SimulatorWindow::kRefreshMs - 1);
  EXPECT_EQ(f.window.Slot.Caption(), "A blank card is in the slot.");
  f.clock.Advance(1);
  EXPECT_EQ(f.window.Slot.Caption(), "A programmed card is in the slot.");
  EXPECT_NE(f.window.Words.Caption().find("SER_0           0123"), std::string::npos);
  EXPECT_EQ(f.window.Refresh.Interval(), SimulatorWindow::kRefreshMs);
}

}  // namespace
}  // namespace kb::sim
