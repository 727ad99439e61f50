// Leaving the program with EXIT: the settings, the key table store and the end.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

#include "app/SessionEnd.h"
#include "store/AtomicFile.h"
#include "support/RunStory.h"

namespace kb {
namespace {

using testing::RunStory;

bool Exists(const RunStory& s, const char* name) {
  return std::filesystem::exists(s.dir.Path() / name);
}

// Types one key into Key1 word 0, which marks the key table edited.
void EditKeyTable(RunStory& s) {
  s->Ek10.SetCaret(4);
  s->Ek10.TypeKey('\b');
  s->Ek10.TypeKey('7');
  ASSERT_TRUE(s->Run.KeysEdited);
}

TEST(Exit, BeforeAnyCardNothingIsSavedAndTheProgramEndsAtOnce) {
  RunStory s;
  s.clock.Advance(150);
  s->Run.KeysEdited = true;
  s->Bext.Click();
  s.clock.Advance(599);
  EXPECT_FALSE(s.terminated);
  s.clock.Advance(1);
  EXPECT_TRUE(s.terminated);
  EXPECT_FALSE(Exists(s, "Settings.txt"));
  EXPECT_FALSE(Exists(s, "Settings.bak"));
  EXPECT_EQ(s->Pmsg.Caption(), "   ");
}

TEST(Exit, AfterACardTheSettingsAreSavedAndTheProgramEnds) {
  RunStory s;
  s.RunToIdle();
  s->Bext.Click();
  s.clock.Advance(600);
  EXPECT_TRUE(s.terminated);
  EXPECT_TRUE(Exists(s, "Settings.txt"));
  EXPECT_TRUE(Exists(s, "Settings.bak"));
  EXPECT_FALSE(Exists(s, "HcsStart.txt"));
  EXPECT_FALSE(s.programmer.RtsOn());
}

// The system ends the session (a shutdown, a sign-out): the program leaves as for EXIT,
// and says in the window's language why the session waits for it.
TEST(Exit, AtTheSessionsEndTheProgramLeavesAsForExitSayingWhyTheSessionWaits) {
  const std::pair<int, const char*> languages[] = {
      {0, "Keyburn is finishing its card and saving."},
      {1, "A Keyburn befejezi a folyamatban lévő kártyát és ment."},
      {2, "Keyburn beendet die laufende Karte und speichert."},
  };
  for (const auto& [language, reason] : languages) {
    RunStory s;
    s.RunToIdle();
    s->Clan.SetItemIndex(language);
    EXPECT_EQ(app::LeaveAtSessionEnd(*s), reason);
    EXPECT_FALSE(s.terminated);
    s.clock.Advance(600);
    EXPECT_TRUE(s.terminated) << reason;
    EXPECT_TRUE(Exists(s, "Settings.txt")) << reason;
  }
}

// A session's end that would lose cards stays, as a first EXIT does, and the session
// waits with what the panel says; ending the session again leaves without them.
TEST(Exit, ASessionsEndThatWouldLoseCardsWaitsWithThePanelsWordsAndTheNextOneLeaves) {
  RunStory s;
  s.RunToIdle();
  s->WriteHook = [](store::WriteStep step, const std::filesystem::path& target) {
    return step == store::WriteStep::CreateTemporary && target.extension() == ".kbw" ? ENOSPC : 0;
  };
  s->Ens0.SetText("1234");
  s->Bprg.Click();
  s.clock.Advance(5000);
  s.AdvanceUntilNext(600);
  ASSERT_EQ(s->Workfile.UnsavedCards, 1);

  EXPECT_EQ(app::LeaveAtSessionEnd(*s), "EXIT AGAIN LOSES 1 CARD");
  s.clock.Advance(2000);
  EXPECT_FALSE(s.terminated);
  EXPECT_EQ(app::LeaveAtSessionEnd(*s), "Keyburn is finishing its card and saving.");
  s.clock.Advance(700);
  EXPECT_TRUE(s.terminated);
}

TEST(Exit, AnEditedKeyTableIsStoredFromTheNextIdleTickWhateverTheAnswer) {
  struct Case {
    const char* name;
    std::optional<std::uint8_t> result;
    bool silent;
    const char* shown;
    int endsAfterStoreMs;
  };
  const Case cases[] = {
      {"stored", std::nullopt, false, "   ", 100},
      {"integrity", 'I', false, "Data integrity error, contact ZORVAN", 5000},
      {"refused", 'E', false, "ERROR AT SAVING DATA", 3000},
      {"no answer", std::nullopt, true, "ERROR AT SAVING DATA", 3000},
  };
  for (const Case& c : cases) {
    RunStory s;
    s.RunToIdle();
    EditKeyTable(s);
    sim::Faults faults;
    faults.forcedResult = c.result;
    faults.silent = c.silent;
    s.programmer.SetFaults(faults);
    const std::int64_t idle = s.AdvanceUntilNext(600);
    s->Bext.Click();
    s.AdvanceUntilNext(900, 20000);
    EXPECT_EQ(s.WhenShown("SAVING DATA", idle), idle + 100) << c.name;
    const auto judged = s.WhenExecuted(710, idle);
    ASSERT_TRUE(judged.has_value()) << c.name;
    EXPECT_EQ(s->Pmsg.Caption(), c.shown) << c.name;
    s.clock.Advance(c.endsAfterStoreMs + 500);
    EXPECT_TRUE(s.terminated) << c.name;
    if (c.name == std::string("stored")) {
      EXPECT_EQ(s.programmer.KeyTable()[0], 0x1007);
    }
  }
}

// Until the program has closed, the store's answer leaves the card status unknown,
// so a further EXIT sends the table again at once.
TEST(Exit, AnExitAfterTheStoreAnsweredStoresAgain) {
  RunStory s;
  s.RunToIdle();
  EditKeyTable(s);
  sim::Faults faults;
  faults.forcedResult = 'I';
  s.programmer.SetFaults(faults);
  s.AdvanceUntilNext(600);
  s->Bext.Click();
  const std::int64_t judged = s.AdvanceUntilNext(710, 20000);
  s.clock.Advance(200);
  s->Bext.Click();
  EXPECT_EQ(s->Run.State, 700);
  s.clock.Advance(100);
  EXPECT_TRUE(s.WhenShown("SAVING DATA", judged + 1).has_value());
  EXPECT_FALSE(s.terminated);
}

TEST(Exit, AnEditedTableWhileTheCardCycleWaitsIsLostAtTheNextPoll) {
  RunStory s;
  s.RunToIdle();
  EditKeyTable(s);
  // Program the card, and take it out before the card cycle reads it again.
  s.AdvanceUntilNext(600);
  s->Bprg.Click();
  s.AdvanceUntilNext(320);
  s.programmer.RemoveCard();
  s.AdvanceUntilNext(202);
  s.clock.Advance(300);
  ASSERT_EQ(s->Pmsg.Caption(), "INSERT CARD, PLEASE");
  s->Bext.Click();
  EXPECT_EQ(s->Run.PendingRequest, programmer::Request::Exit);
  s.clock.Advance(3000);
  EXPECT_FALSE(s.terminated);
  EXPECT_EQ(s->Run.PendingRequest, programmer::Request::None);

  // Once a card is back and the run idle, EXIT takes effect.
  s.programmer.InsertBlankCard();
  s.AdvanceUntilNext(600);
  s->Bext.Click();
  s.clock.Advance(5000);
  EXPECT_TRUE(s.terminated);
}

TEST(Exit, AnEditedTableAfterAnInitialisationFailureStaysOpen) {
  RunStory s;
  s.RunToIdle();
  EditKeyTable(s);
  sim::Faults silent;
  silent.silent = true;
  s.programmer.SetFaults(silent);
  // The operator picks another port: the run starts over and finds no programmer.
  s->CBma.Click();
  s->Cpsp.OperatorSelect(2);
  s.clock.Advance(5000);
  ASSERT_EQ(s->Pmsg.Caption(), "WRONG OR NO PROGRAMMER");
  const std::int64_t exit = s.clock.NowMs();
  s->Bext.Click();
  s.clock.Advance(100);
  EXPECT_EQ(s->Pmsg.Caption(), "\"WriteFile\" Error");
  s.clock.Advance(3000);
  EXPECT_EQ(s->Pmsg.Caption(), "Uncompatible WINDOWS program");
  s.clock.Advance(5000);
  EXPECT_FALSE(s.terminated);
  EXPECT_TRUE(s.WhenShown("\"WriteFile\" Error", exit).has_value());
}

}  // namespace
}  // namespace kb
