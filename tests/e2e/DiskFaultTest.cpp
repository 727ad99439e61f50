// A disk that refuses writes while the run records cards and the operator leaves:
// every failure is shown, the program goes on, and nothing saved before is lost.
#include <gtest/gtest.h>

#include <cerrno>

#include "store/WorkfileFiles.h"
#include "support/RunStory.h"

namespace kb {
namespace {

using testing::RunStory;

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

TEST(DiskFaults, AFullDiskWhileRecordingIsShownAndEarlierRecordsStay) {
  RunStory s;
  s.RunToIdle();
  ProgramCard(s, "1111");
  s.AdvanceUntilNext(600);

  s->WriteHook = [](store::WriteStep, const std::filesystem::path&) { return ENOSPC; };
  const int beeps = s.beeper.Count();
  const std::int64_t idle = ProgramCard(s, "2222");
  EXPECT_NE(s->Pmsg.Caption().find("No space left on device"), std::string::npos)
      << s->Pmsg.Caption();
  EXPECT_EQ(s.beeper.Count(), beeps + 1);
  // The message stands 5 s before the card cycle goes on.
  s.clock.AdvanceTo(idle + 4600 + 4999);
  EXPECT_NE(s->Pmsg.Caption().find("No space left on device"), std::string::npos);
  s.clock.AdvanceTo(idle + 4600 + 5100);
  EXPECT_EQ(s->Pmsg.Caption(), "READING CARD");
  EXPECT_EQ(s->Workfile.CardCount, 2);  // the table in memory keeps the card

  store::Workfile onDisk;
  ASSERT_TRUE(store::LoadWorkfile(s.dir.Path(), "Newfile", onDisk));
  EXPECT_EQ(onDisk.CardCount, 1);
  EXPECT_TRUE(store::FindCard(onDisk, 0x1111, 0));

  // Once the disk has room again the next change writes the whole table.
  s->WriteHook = nullptr;
  s.AdvanceUntilNext(600);
  ProgramCard(s, "3333");
  ASSERT_TRUE(store::LoadWorkfile(s.dir.Path(), "Newfile", onDisk));
  EXPECT_EQ(onDisk.CardCount, 3);
}

TEST(DiskFaults, SettingsThatCannotBeWrittenHoldTheExit) {
  RunStory s;
  s.RunToIdle();
  s->WriteHook = [](store::WriteStep step, const std::filesystem::path& target) {
    return step == store::WriteStep::CreateTemporary && target.filename() == "Settings.txt" ? EACCES
                                                                                            : 0;
  };
  s->Bext.Click();
  s.clock.Advance(2000);
  EXPECT_FALSE(s.terminated);
  EXPECT_NE(s->Pmsg.Caption().find("Settings.txt"), std::string::npos) << s->Pmsg.Caption();

  s->WriteHook = nullptr;
  s->Bext.Click();
  s.clock.Advance(700);
  EXPECT_TRUE(s.terminated);
}

}  // namespace
}  // namespace kb
