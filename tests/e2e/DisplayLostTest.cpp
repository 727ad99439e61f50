// The display goes while Keyburn runs: the model, without its view, ends what it was
// doing and leaves as for EXIT by itself, driven only by its timer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "app/DisplayLost.h"
#include "app/StationWindow.h"
#include "store/AtomicFile.h"
#include "store/WorkfileFiles.h"
#include "support/RunStory.h"

namespace kb {
namespace {

using testing::RunStory;
using ::testing::StartsWith;

int CardsOnDisk(const RunStory& s) {
  store::Workfile onDisk;
  if (!store::LoadWorkfile(s.dir.Path(), "Newfile", onDisk)) return -1;
  return onDisk.CardCount;
}

// The display is lost now: the hand-over with the story's clock as the only waiting.
app::DisplayLostEnd LoseDisplay(RunStory& s) {
  return app::LeaveWithoutDisplay(*s, [&s](std::int64_t atMs) { s.clock.AdvanceTo(atMs); });
}

int StoreCommands(RunStory& s) {
  const auto& commands = s.programmer.CommandHistory();
  return static_cast<int>(
      std::count_if(commands.begin(), commands.end(),
                    [](const sim::CommandRecord& r) { return r.command == 'S'; }));
}

// Types one key into Key1 word 0, which marks the key table edited.
void EditKeyTable(RunStory& s) {
  s->Ek10.SetCaret(4);
  s->Ek10.TypeKey('\b');
  s->Ek10.TypeKey('7');
  ASSERT_TRUE(s->Run.KeysEdited);
}

TEST(DisplayLost, TheCardBeingProgrammedIsFinishedAndRecordedThenKeyburnLeavesWithoutAView) {
  RunStory s;
  s.RunToIdle();
  s->Ens0.SetText("1234");
  s->Bprg.Click();
  s.AdvanceUntilNext(303);  // the card has its data; the programmer has not answered yet
  // What a view had hung on the model: once the display is gone nothing may reach it.
  int viewUpdates = 0;
  const auto view = [&viewUpdates](const controls::Control&, controls::Property) { ++viewUpdates; };
  s->Pmsg.Observe(view);
  s->Observe(view);
  s->StationForm().Counters.Observe(view);
  s->StationForm().Good.Observe(view);

  const app::DisplayLostEnd end = LoseDisplay(s);
  EXPECT_TRUE(s.terminated);
  EXPECT_FALSE(s->Tsht.Running());
  EXPECT_EQ(viewUpdates, 0);
  EXPECT_EQ(end.exitStatus, app::kDisplayLostStatus);
  EXPECT_NE(end.exitStatus, 0);
  EXPECT_EQ(end.error,
            "keyburn: the display was lost; Keyburn let the card action under way end, then "
            "left as for EXIT\n");
  // Programmed, recorded, read back and journalled, as after an EXIT pressed meanwhile.
  EXPECT_EQ(CardsOnDisk(s), 1);
  const auto lines = s.JournalOutcomes();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(RunStory::AfterTime(lines[0]), StartsWith("program,ok,match,1234,"));
  EXPECT_EQ(s->Station.counters.Good(), 1);
  EXPECT_TRUE(std::filesystem::exists(s.dir.Path() / "Settings.txt"));
  EXPECT_TRUE(std::filesystem::exists(s.dir.Path() / "Settings.bak"));
  EXPECT_FALSE(s->Link.IsOpen());
  EXPECT_FALSE(s.programmer.RtsOn());
  // The whole way on the run's own ticks: the result, the record, the read-back, the close.
  for (const int state : {303, 310, 320, 250, 901})
    EXPECT_TRUE(s.WhenExecuted(state).has_value()) << state;
}

// Where a leave would wait for the operator, there is none: the leave goes on as the
// operator's next EXIT would, or gives up the key table store that cannot happen, and
// standard error says what was left behind.
TEST(DisplayLost, WhatAnOperatorWouldHaveAnsweredIsAnsweredAndTheProgramStillEnds) {
  struct Case {
    const char* name;
    void (*prepare)(RunStory&);
    const char* leftBehind;  // the lines after the first
    int stores;              // key table stores sent in all
  };
  const Case cases[] = {
      {"a workfile that cannot be saved",
       [](RunStory& s) {
         s->WriteHook = [](store::WriteStep step, const std::filesystem::path& target) {
           return step == store::WriteStep::CreateTemporary && target.extension() == ".kbw" ? ENOSPC
                                                                                            : 0;
         };
         s->Ens0.SetText("1234");
         s->Bprg.Click();
         s.clock.Advance(5000);
         s.AdvanceUntilNext(600);
         ASSERT_EQ(s->Workfile.UnsavedCards, 1);
       },
       "keyburn: nobody could answer a first EXIT, so Keyburn left as a second EXIT does; the "
       "panel said: EXIT AGAIN LOSES 1 CARD\n",
       0},
      {"an edited key table, a card in the slot, the run idle",
       [](RunStory& s) { EditKeyTable(s); }, "", 1},
      {"an edited key table, a card in the slot, the card cycle after a delete",
       [](RunStory& s) {
         EditKeyTable(s);
         s->Ens0.SetText("1234");
         s->Bprg.Click();
         s.clock.Advance(5000);
         s.AdvanceUntilNext(600);
         s->RGem.Click(2);  // Modify Card
         s->Bdel.Click();
         s.AdvanceUntilNext(403);
         s.AdvanceUntilNext(200);  // the card cycle clears requests at its next tick but one
       },
       "", 1},
      {"an edited key table, the card taken out after its program",
       [](RunStory& s) {
         EditKeyTable(s);
         s->Ens0.SetText("1234");
         s->Bprg.Click();
         s.AdvanceUntilNext(320);
         s.programmer.RemoveCard();
         s.AdvanceUntilNext(202);
         s.clock.Advance(300);
         ASSERT_EQ(s->Pmsg.Caption(), "INSERT CARD, PLEASE");
       },
       "keyburn: the edited key table was not stored in the programmer; the panel said: INSERT "
       "CARD, PLEASE\n",
       0},
      {"an edited key table, no programmer after a port change",
       [](RunStory& s) {
         EditKeyTable(s);
         sim::Faults silent;
         silent.silent = true;
         s.programmer.SetFaults(silent);
         s->CBma.Click();
         s->Cpsp.OperatorSelect(2);
         s.clock.Advance(5000);
         ASSERT_EQ(s->Pmsg.Caption(), "WRONG OR NO PROGRAMMER");
       },
       "keyburn: the edited key table was not stored in the programmer; the panel said: "
       "\"WriteFile\" Error\n",
       0},
      {"an edited key table, EXIT pressed before and the store answered",
       [](RunStory& s) {
         EditKeyTable(s);
         s.AdvanceUntilNext(600);
         s->Bext.Click();
         s.AdvanceUntilNext(900, 20000);
       },
       "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunStory s;
    s.RunToIdle();
    c.prepare(s);
    if (::testing::Test::HasFatalFailure()) return;
    const app::DisplayLostEnd end = LoseDisplay(s);
    EXPECT_TRUE(s.terminated);
    EXPECT_EQ(end.exitStatus, app::kDisplayLostStatus);
    EXPECT_EQ(end.error, std::string("keyburn: the display was lost; Keyburn left as for EXIT\n") +
                             c.leftBehind);
    EXPECT_EQ(StoreCommands(s), c.stores);
    EXPECT_TRUE(std::filesystem::exists(s.dir.Path() / "Settings.txt"));
    EXPECT_FALSE(s->Link.IsOpen());
  }
}

}  // namespace
}  // namespace kb
