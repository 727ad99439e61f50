#include <gtest/gtest.h>

#include "support/TestWindow.h"
#include "texts/window/MessagePanel.h"

namespace kb::texts {
namespace {

using testing::TestWindow;

TEST(Notices, BeepCountDownTenPollsAndClearToThreeBlanks) {
  TestWindow w;
  const int beeps = w.beeper.Count();
  ShowNotice(*w, Notice::WorkfileFull);
  EXPECT_EQ(w.beeper.Count(), beeps + 1);
  EXPECT_EQ(w->Pmsg.Caption(), "WORKING FILE IS FULL");
  for (int i = 0; i < 5; ++i) NoticeTick(*w);
  ShowNotice(*w, Notice::WorkfileEmpty);  // a second notice starts the countdown again
  for (int i = 0; i < 9; ++i) NoticeTick(*w);
  EXPECT_EQ(w->Pmsg.Caption(), "WORKING FILE IS EMPTY");
  NoticeTick(*w);
  EXPECT_EQ(w->Pmsg.Caption(), "   ");
  NoticeTick(*w);
  EXPECT_EQ(w->Messages.NoticeCountdown, 0);
}

TEST(Notices, ARunStatusTextIsNeverClearedByTheCountdown) {
  TestWindow w;
  const int beeps = w.beeper.Count();
  ShowNotice(*w, Notice::IntegrityError);
  ShowRunStatus(*w, RunStatus::ReadingCard);
  for (int i = 0; i < 20; ++i) NoticeTick(*w);
  EXPECT_EQ(w->Pmsg.Caption(), "READING CARD");
  EXPECT_EQ(w.beeper.Count(), beeps + 1);  // run status texts make no sound
}

TEST(Notices, TextsFollowTheLanguageBoxAtEachCall) {
  TestWindow w;
  w->Clan.SetItemIndex(2);
  ShowNotice(*w, Notice::IntegrityError);
  EXPECT_EQ(w->Pmsg.Caption(), "Adat sérült, keresse meg a gyártót");
  ShowNotice(*w, Notice::WorkfileEmpty);
  EXPECT_EQ(w->Pmsg.Caption(), "ARBEITSDATEI IST LEER");
  ShowRunStatus(*w, RunStatus::Clear);
  EXPECT_EQ(w->Pmsg.Caption(), "   ");
  w->Clan.SetItemIndex(-1);
  ShowRunStatus(*w, RunStatus::PortInUse);
  EXPECT_EQ(w->Pmsg.Caption(), "SERIAL PORT IS USED");
  w->Clan.SetItemIndex(1);  // the text already shown is not translated
  EXPECT_EQ(w->Pmsg.Caption(), "SERIAL PORT IS USED");
}

}  // namespace
}  // namespace kb::texts
