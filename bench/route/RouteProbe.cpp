// Traces two routes through the window model, as the Qt and Win32 views would drive it,
// and writes each as a trace file for count_crossings.py:
//   key-press.trace  a '7' typed into SER_0 with both keys derived from the serial
//                    (Normal), until the key field hints are shown;
//   program.trace    PROGRAM clicked with a blank card in the slot, until the card is
//                    recorded in the workfile (the run's ticks on the virtual clock
//                    and the simulated programmer's replies included).
// Usage: route_probe OUTPUT-FOLDER. scripts/route builds it and counts the crossings.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "route/TraceHook.h"
#include "support/RunStory.h"

namespace {

std::string outputFolder = ".";

std::string Output(const char* name) { return outputFolder + "/" + name; }

TEST(Route, KeyPressInSer0AndProgramToTheSavedRecord) {
  kb::testing::RunStory s;
  s.RunToIdle();
  s->Ckg1.SetItemIndex(2);  // Normal: both keys follow the serial number
  s->Ckg2.SetItemIndex(2);
  s->Ens0.SetText("1234");
  s->Ens0.SetCaret(4);
  s->Ens0.TypeKey('\b');  // frees the last place for the digit traced below

  kb::route::StartTrace();
  s->Ens0.TypeKey('7');
  ASSERT_TRUE(kb::route::StopTrace(Output("key-press.trace").c_str()));
  EXPECT_EQ(s->Ens0.Text(), "1237");

  s.AdvanceUntilNext(600);
  const int cards = s->Workfile.CardCount;
  kb::route::StartTrace();
  s->Bprg.Click();
  for (int ms = 0; ms < 20000 && s->Workfile.CardCount == cards; ++ms) s.clock.Advance(1);
  ASSERT_TRUE(kb::route::StopTrace(Output("program.trace").c_str()));
  EXPECT_EQ(s->Workfile.CardCount, cards + 1);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc > 1) outputFolder = argv[1];
  return RUN_ALL_TESTS();
}
