/*
 * Checks which controls the window model enables, and what they show, as the mode, the tick and
 * the key methods change. The first test sets the controls and calls ApplyModeRule itself; the
 * others act as the operator does, mostly in a RunStory, whose clock and simulated programmer move
 * only when the test tells them to. Those that need a card read first call RunToIdle, because
 * before the first card a mode click changes the selection alone. The last test drops fixed
 * scenarios for random events and checks only what must hold after each one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "app/ControlRules.h"
#include "card/window/WordField.h"
#include "support/RunStory.h"

namespace kb::app {
namespace {

using testing::RunStory;
using testing::TestWindow;

// Gives pointers to different control classes one common type; a range-for over the bare braced
// list could not deduce it.
std::vector<controls::Control*> Group(std::initializer_list<controls::Control*> controls) {
  return controls;
}

TEST(ModeRule, EveryControlGroupFollowsTheModeTheTickAndTheKeyMethods) {
  TestWindow w;
  TKbrn& k = *w;
  // No card is read in this test, so the flag that a run would set is set by hand.
  k.Run.FirstCard = true;
  for (int mode = 0; mode < 3; ++mode) {
    for (bool ticked : {false, true}) {
      for (int method1 = 0; method1 < 5; ++method1) {
        // The loops make 3 x 2 x 5 x 3 = 90 combinations on one window. Each pass starts from the
        // state the last one left, so the rule must also undo its own work: Ek10 is enabled at
        // method 1 and has to be disabled again at method 2.
        for (int method2 = 0; method2 < 3; ++method2) {
          k.Ckg1.SetItemIndex(method1);
          k.Ckg2.SetItemIndex(method2);
          k.RGem.SetItemIndex(mode);
          k.CBma.SetChecked(ticked);
          ApplyModeRule(k);
          const std::string where = "mode " + std::to_string(mode) + (ticked ? " ticked" : "") +
                                    " methods " + std::to_string(method1) + "/" +
                                    std::to_string(method2);
          const bool manual = mode == kModeManualEntry;
          const bool fromFile = mode == kModeInputFromFile;
          // Also the expected state of the tick afterwards: in file mode a tick set just before
          // the rule ran must be gone again.
          const bool unlocked = !fromFile && ticked;
          auto expect = [&](std::initializer_list<controls::Control*> group, bool enabled) {
            for (controls::Control* c : group)
              EXPECT_EQ(c->Enabled(), enabled) << c->Name() << " " << where;
          };
          expect({&k.Ek10, &k.Ek11, &k.Ek12, &k.Ek13}, manual && method1 == 1);
          expect({&k.Ek20, &k.Ek21, &k.Ek22, &k.Ek23}, manual && method2 == 1);
          expect({&k.Ens0, &k.Ens1, &k.Enu0, &k.Enu1, &k.Enu2, &k.Enu3, &k.Sdsn}, !fromFile);
          expect({&k.Eocw, &k.Eos0, &k.Eos1, &k.Eou0, &k.Eou1, &k.Eou2, &k.Eou3, &k.Eres}, false);
          expect({&k.Edsc, &k.Encw, &k.Ehop, &k.Eot0, &k.Eot1, &k.Cmc1, &k.Ckg1, &k.Cmc2, &k.Ckg2,
                  &k.Cpsp, &k.Clan, &k.CBsn},
                 unlocked);
          expect({&k.CBma, &k.Bsrc}, !fromFile);
          expect({&k.Ccdf}, fromFile);
          expect({&k.Bdel, &k.RGem, &k.Bext}, true);
          // Bopn is checked only outside file mode, where it must be disabled.
          if (!fromFile)
            expect({&k.Bfst, &k.Bprr, &k.Bnxt, &k.Blst, &k.Bopn}, false);
          else
            expect({&k.Bfst, &k.Bprr, &k.Bnxt, &k.Blst}, false);  // the workfile is empty
          EXPECT_EQ(k.CBma.Checked(), unlocked) << where;
          EXPECT_EQ(k.Bprg.Caption(), mode == kModeModifyCard ? "&MODIFY" : "&PROGRAM") << where;
        }
      }
    }
  }
}

TEST(ModeRule, InputFromFileUnticksModifyAllData) {
  RunStory s;
  s.RunToIdle();
  s->CBma.Click();
  // Makes sure that the tick really unlocked a field; otherwise the checks for disabled fields
  // below would pass without proving anything.
  ASSERT_TRUE(s->Cpsp.Enabled());
  s->RGem.Click(kModeInputFromFile);
  EXPECT_FALSE(s->CBma.Checked());
  EXPECT_FALSE(s->CBma.Enabled());
  for (controls::Control* c : Group({&s->Edsc, &s->Encw, &s->Ehop, &s->Eot0, &s->Cmc1, &s->Ckg2,
                                     &s->Cpsp, &s->Clan, &s->CBsn}))
    EXPECT_FALSE(c->Enabled()) << c->Name();
}

TEST(ModeRule, KeyWordsFollowTheMethodAtOnceAndModifyCardLocksBothKeys) {
  RunStory s;
  s.RunToIdle();
  // The key method boxes are enabled only while this is ticked, so it comes before the selections.
  s->CBma.Click();
  s->Ckg1.OperatorSelect(1);
  EXPECT_TRUE(s->Ek10.Enabled());
  s->Ckg1.OperatorSelect(2);
  EXPECT_FALSE(s->Ek10.Enabled());
  s->Ckg1.OperatorSelect(1);
  s->Ckg2.OperatorSelect(1);
  s->RGem.Click(kModeModifyCard);
  EXPECT_FALSE(s->Ek10.Enabled());
  EXPECT_FALSE(s->Ek20.Enabled());
}

TEST(ModeChange, BeforeTheFirstCardOnlyTheSelectionChanges) {
  TestWindow w;
  std::vector<bool> before;
  // The states are kept in the order of Controls() and compared by index below, which relies on
  // that order staying the same.
  for (controls::Control* c : w->Controls()) before.push_back(c->Enabled());
  const std::string encw = w->Encw.Text();
  w->RGem.Click(kModeModifyCard);
  w->RGem.Click(kModeInputFromFile);
  EXPECT_EQ(w->RGem.ItemIndex(), kModeInputFromFile);
  std::size_t i = 0;
  for (controls::Control* c : w->Controls()) EXPECT_EQ(c->Enabled(), before[i++]) << c->Name();
  EXPECT_EQ(w->Encw.Text(), encw);
  EXPECT_EQ(w->Bprg.Caption(), "&PROGRAM");
}

TEST(ModeChange, ModifyCardCopiesTheCardWithTheMarkers) {
  for (bool autoCheck : {false, true}) {
    RunStory s;
    s.programmer.RemoveCard();
    // The two 0x1234 words show the marker: X takes the place of the last digit, giving 123X. Encw
    // gets it in both rounds, Ens0 only when CBsn is ticked. The word at index 7 appears as 0042
    // in Ens1, and the last one as 000D in Enu3.
    s.programmer.InsertCard(
        {0, 0, 0, 0, 0x0007, 0x1234, 0x1234, 0x0042, 0, 0, 0, 0, 0xA, 0xB, 0xC, 0xD});
    s.RunToIdle();
    s->CBma.Click();
    // CBsn is enabled only while CBma is ticked, so the order of the two clicks matters.
    if (autoCheck) s->CBsn.Click();
    // The typed text must survive the mode change, which shows that Edsc is not filled from the
    // card.
    s->Edsc.SetText("BEEF");
    s->RGem.Click(kModeModifyCard);
    EXPECT_EQ(s->Encw.Text(), "123X");
    EXPECT_EQ(s->Ens0.Text(), autoCheck ? "123X" : "1234");
    EXPECT_EQ(s->Ens1.Text(), "0042");
    EXPECT_EQ(s->Enu3.Text(), "000D");
    EXPECT_EQ(s->Edsc.Text(), "BEEF");
    EXPECT_EQ(s->Bprg.Caption(), "&MODIFY");
  }
}

TEST(ModeRule, RestartIsOfferedAfterAnErrorUntilACardIsRead) {
  RunStory s;
  sim::Faults silent;
  silent.silent = true;
  s.programmer.SetFaults(silent);
  s.clock.Advance(5000);
  EXPECT_EQ(s->Bprg.Caption(), "&RESTART");
  // The programmer has to answer again before the click, or the restarted run would meet the same
  // silence.
  s.programmer.ClearFaults();
  s->Bprg.Click();
  s.clock.Advance(1000);
  EXPECT_EQ(s->Bprg.Caption(), "&RESTART");
  // While the restarted run is still under way the caption stays, but the button is disabled; only
  // the finished run brings back PROGRAM.
  EXPECT_FALSE(s->Bprg.Enabled());
  s.RunToIdle();
  EXPECT_EQ(s->Bprg.Caption(), "&PROGRAM");
  EXPECT_TRUE(s->Bprg.Enabled());
}

TEST(Settings, InputFromFileWithModifyAllDataStartsUnticked) {
  TestWindow w;
  {
    // Must be written before Start so that the settings are there to be read. Binary mode keeps
    // each \r\n as it stands; text mode on Windows would add a second \r.
    std::ofstream start(w.dir.Path() / "HcsStart.txt", std::ios::binary);
    start << "ZORVAN HCS410 PROGRAMMER.     \r\n"
          << "010101010 001X00000000000X0000000000000000\r\n";
    for (int line = 3; line <= 13; ++line) start << "\r\n";
  }
  w.Start();
  EXPECT_EQ(w->RGem.ItemIndex(), kModeInputFromFile);
  EXPECT_FALSE(w->CBma.Checked());
}

// Random operator events never break what must always hold of the window.
TEST(ControlInvariants, HoldAfterRandomOperatorEvents) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    RunStory s;
    std::mt19937 random(seed);
    // The standard fixes the numbers mt19937 yields but not those of its distributions, so the
    // plain remainder lets a failing seed and event be repeated with any library. The result runs
    // from 0 to n - 1.
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::array<controls::Edit*, 6> typed = {&s->Ens0, &s->Ens1, &s->Enu0,
                                                  &s->Ek10, &s->Edsc, &s->Eot1};
    const std::array<controls::Button*, 8> buttons = {&s->Bprg, &s->Bdel, &s->Bfst, &s->Bprr,
                                                      &s->Bnxt, &s->Blst, &s->Bsrc, &s->Bopn};
    for (int event = 0; event < 250 && !s.terminated; ++event) {
      switch (pick(9)) {
        case 0: s->RGem.Click(pick(3)); break;
        case 1: s->CBma.Click(); break;
        case 2: s->CBsn.Click(); break;
        case 3: s->Ckg1.OperatorSelect(pick(6)); break;
        case 4: s->Clan.OperatorSelect(pick(3)); break;
        case 5: buttons[static_cast<std::size_t>(pick(8))]->Click(); break;
        case 6: {
          controls::Edit* field = typed[static_cast<std::size_t>(pick(6))];
          // Positions 0 to 4 cover every gap around four digits.
          field->SetCaret(pick(5));
          // The text holds 18 keys: 16 hex digits, x and backspace. pick(18) stops at index 17,
          // short of the terminating null.
          field->TypeKey("0123456789ABCDEFx\b"[pick(18)]);
          break;
        }
        case 7:
          if (s.programmer.HasCard())
            s.programmer.RemoveCard();
          else
            s.programmer.InsertBlankCard();
          break;
        default: s.clock.Advance(pick(3000)); break;
      }
      const std::string where = "seed " + std::to_string(seed) + " event " + std::to_string(event);
      // Assertions end the test at the first broken rule, since later events would only build on a
      // state that is already wrong.
      ASSERT_FALSE(s->Eres.Enabled()) << where;
      for (Edit* field : s->CurrentDataFields())
        ASSERT_FALSE(field->Enabled()) << field->Name() << where;
      ASSERT_TRUE(s->RGem.Enabled()) << where;
      ASSERT_TRUE(s->Bext.Enabled()) << where;
      // Before the first card a click on file mode leaves CBma as it was, so the rule can be
      // demanded only once FirstCard is set.
      if (s->Run.FirstCard && s->RGem.ItemIndex() == kModeInputFromFile) {
        ASSERT_FALSE(s->CBma.Enabled()) << where;
        ASSERT_FALSE(s->CBma.Checked()) << where;
      }
    }
  }
}

}  // namespace
}  // namespace kb::app
