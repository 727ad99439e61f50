// A disk that refuses writes while the run records cards and the operator leaves:
// every failure is shown, the program goes on, and nothing saved before is lost.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "store/WorkfileFiles.h"
#include "support/RunStory.h"

namespace kb {
namespace {

using testing::RunStory;
using ::testing::StartsWith;

// Puts a new blank card into the slot and programs it with SER_0 `ser0`; gives
// the idle tick that took the request.
std::int64_t ProgramCard(RunStory& s, const char* ser0) {
  s.programmer.RemoveCard();
  s.clock.Advance(600);
  s.programmer.InsertBlankCard();
  s.clock.Advance(1000);
  s->Ens0.SetText(ser0);
  const std::int64_t idle = s.AdvanceUntilNext(600);
  s->Bprg.Click();
  s.clock.AdvanceTo(idle + 4600);
  return idle;
}

std::function<int(store::WriteStep, const std::filesystem::path&)> DiskFull() {
  return [](store::WriteStep, const std::filesystem::path&) { return ENOSPC; };
}

int CardsOnDisk(RunStory& s) {
  store::Workfile onDisk;
  if (!store::LoadWorkfile(s.dir.Path(), "Newfile", onDisk)) return -1;
  return onDisk.CardCount;
}

TEST(DiskFaults, AFailedSaveIsCountedShownAndRetriedAtTheNextCardAction) {
  RunStory s;
  s.RunToIdle();
  ProgramCard(s, "1111");
  s.AdvanceUntilNext(600);

  s->WriteHook = DiskFull();
  const int beeps = s.beeper.Count();
  const std::int64_t idle = ProgramCard(s, "2222");
  EXPECT_EQ(s->Pmsg.Caption(), "NOT SAVED: 1 CARD");
  EXPECT_NE(s->Pmsg.Hint().find("Cannot write \"Newfile.kbw\": No space left on device"),
            std::string::npos)
      << s->Pmsg.Hint();
  // One beep for the journal's line before the card was sent, one for the save: the
  // cards that are only in memory are what the panel keeps saying.
  EXPECT_EQ(s.beeper.Count(), beeps + 2);
  EXPECT_EQ(s->Station.journal.Kept(), 1);
  // The message stands 5 s before the card cycle goes on, and comes back whenever the
  // run has nothing else to say.
  s.clock.AdvanceTo(idle + 4600 + 4999);
  EXPECT_EQ(s->Pmsg.Caption(), "NOT SAVED: 1 CARD");
  s.clock.AdvanceTo(idle + 4600 + 5100);
  EXPECT_EQ(s->Pmsg.Caption(), "READING CARD");
  s.AdvanceUntilNext(600);
  EXPECT_EQ(s->Pmsg.Caption(), "NOT SAVED: 1 CARD");
  EXPECT_EQ(s->Workfile.CardCount, 2);  // the table in memory keeps the card
  EXPECT_EQ(CardsOnDisk(s), 1);

  // A card deleted while the disk is still full joins the count.
  s->Ens0.SetText("1111");
  s->RGem.Click(2);  // Modify Card: DELETE removes the card in the slot's record
  s->Bdel.Click();
  s.clock.Advance(5000);
  EXPECT_EQ(s->Workfile.CardCount, 1);
  EXPECT_EQ(s->Workfile.UnsavedCards, 2);

  // The disk has room again: the next card action saves first, before anything else.
  s->WriteHook = nullptr;
  s.AdvanceUntilNext(600);
  ASSERT_TRUE(s->Bdel.Enabled());
  s->Bdel.Click();
  EXPECT_EQ(s->Workfile.UnsavedCards, 0);
  EXPECT_EQ(CardsOnDisk(s), s->Workfile.CardCount);
  // The journal lines the full disk refused are written too, in their order.
  EXPECT_EQ(s->Station.journal.Kept(), 0);
  const auto lines = s.Journal();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_THAT(RunStory::AfterTime(lines[2]), StartsWith("program,started,,2222,"));
  EXPECT_THAT(RunStory::AfterTime(lines[3]), StartsWith("program,ok,match,2222,"));
}

TEST(DiskFaults, ExitWithCardsOnlyInMemorySavesThemOrSaysWhatASecondExitLoses) {
  for (const bool diskRecovers : {true, false}) {
    RunStory s;
    s.RunToIdle();
    s->WriteHook = DiskFull();
    ProgramCard(s, "2222");
    s.AdvanceUntilNext(600);
    ASSERT_EQ(s->Workfile.UnsavedCards, 1);

    if (diskRecovers) {
      s->WriteHook = nullptr;
      s->Bext.Click();
      s.clock.Advance(700);
      EXPECT_TRUE(s.terminated);
      EXPECT_EQ(CardsOnDisk(s), 1);
      continue;
    }
    s->Bext.Click();
    s.clock.Advance(2000);
    EXPECT_FALSE(s.terminated);
    EXPECT_EQ(s->Pmsg.Caption(), "EXIT AGAIN LOSES 1 CARD");
    EXPECT_NE(s->Pmsg.Hint().find("No space left on device"), std::string::npos);
    s->Bext.Click();
    s.clock.Advance(700);
    EXPECT_TRUE(s.terminated);
    EXPECT_EQ(CardsOnDisk(s), 0);
  }
}

TEST(DiskFaults, SettingsThatCannotBeWrittenHoldOnlyTheFirstExit) {
  RunStory s;
  s.RunToIdle();
  s->WriteHook = [](store::WriteStep step, const std::filesystem::path& target) {
    return step == store::WriteStep::CreateTemporary && target.filename() == "Settings.txt" ? EACCES
                                                                                            : 0;
  };
  s->Bext.Click();
  s.clock.Advance(2000);
  EXPECT_FALSE(s.terminated);
  EXPECT_EQ(s->Pmsg.Caption(), "EXIT AGAIN: NO SETTINGS SAVED");
  EXPECT_EQ(s->Pmsg.Hint(),
            "Cannot write \"Settings.txt\": Permission denied. Press EXIT again to leave "
            "anyway.");

  s->Bext.Click();  // the disk is no better: the second EXIT leaves all the same
  s.clock.Advance(700);
  EXPECT_TRUE(s.terminated);
}

}  // namespace
}  // namespace kb
