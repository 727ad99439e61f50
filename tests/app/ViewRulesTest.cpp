// What every view shows the same way because the model decides it: where the keyboard
// goes first, the workfile box's hint, and the Station window.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ControlRules.h"
#include "app/StartFocus.h"
#include "app/StationOptions.h"
#include "app/StationWindow.h"
#include "store/DiskName.h"
#include "store/window/WorkfileControls.h"
#include "support/RunStory.h"

namespace kb {
namespace {

using testing::RunStory;

TEST(StartFocus, GoesToTheStartControlOnceItIsEnabledAndStays) {
  RunStory s;
  ASSERT_EQ(s->RGem.ItemIndex(), app::kModeManualEntry);
  EXPECT_EQ(app::PlaceStartFocus(*s), nullptr) << "SER_0 is enabled with the first card";
  EXPECT_EQ(s->Focus(), nullptr);
  s.RunToIdle();
  EXPECT_EQ(app::PlaceStartFocus(*s), &s->Ens0);
  EXPECT_EQ(s->Focus(), &s->Ens0);
  // Placed once: a later change of mode does not move the keyboard.
  s->RGem.SetItemIndex(app::kModeInputFromFile);
  EXPECT_EQ(app::PlaceStartFocus(*s), &s->Ens0);
}

TEST(StartFocus, InputFromFileStartsAtThePagingButtons) {
  RunStory s;
  s->RGem.SetItemIndex(app::kModeInputFromFile);
  ASSERT_TRUE(s->Bfst.Enabled());
  EXPECT_EQ(app::PlaceStartFocus(*s), &s->Bfst);
}

TEST(StartFocus, LeavesTheOperatorsChoiceAlone) {
  RunStory s;
  s->SetFocus(&s->Bext);
  s.RunToIdle();
  EXPECT_EQ(app::PlaceStartFocus(*s), &s->Bext);
}

TEST(WorkfileBoxHint, NamesTheFolderOrTheOpenWorkfileUnderTheBoxsOwnHint) {
  RunStory s;
  const std::string own = s->Ccdf.Hint();
  ASSERT_FALSE(own.empty());
  if (!s->Workfile.OpenName) {
    EXPECT_EQ(store::WorkfileBoxHint(*s), own + '\n' + store::PathText(s.dir.Path()));
  }
  s.RunToIdle();
  ASSERT_TRUE(s->Workfile.OpenName);
  EXPECT_EQ(store::WorkfileBoxHint(*s),
            own + '\n' + store::PathText(s.dir.Path() / "") + *s->Workfile.OpenName + ".kbw");
  s->Ccdf.SetHint("Munkafájl");
  EXPECT_TRUE(store::WorkfileBoxHint(*s).starts_with("Munkafájl\n")) << "follows the box's hint";
}

TEST(StationWindowModel, OpensTicksWritesKeyburnIniAndCloses) {
  RunStory s;
  app::StationWindow& station = s->StationForm();
  EXPECT_FALSE(station.Shown());
  station.Open();
  EXPECT_TRUE(station.Shown());
  EXPECT_FALSE(station.AdvanceSerial.Checked());
  EXPECT_TRUE(station.Journal.Checked());
  station.AdvanceSerial.Click();
  station.Journal.Click();
  EXPECT_TRUE(s->Station.options.advanceSerial);
  EXPECT_FALSE(s->Station.options.journal);
  EXPECT_EQ(app::ReadStationOptions(app::StationOptionsFile(s.dir.Path())).options,
            (app::StationOptions{.advanceSerial = true, .journal = false}));
  EXPECT_FALSE(station.DevicePace.Checked());
  station.DevicePace.Click();
  EXPECT_EQ(s->Station.options.pace, app::Pace::Device);
  EXPECT_EQ(app::ReadStationOptions(app::StationOptionsFile(s.dir.Path())).options.pace,
            app::Pace::Device);
  station.DevicePace.Click();
  EXPECT_EQ(app::ReadStationOptions(app::StationOptionsFile(s.dir.Path())).options.pace,
            app::Pace::Spec);
  station.Close.Click();
  EXPECT_FALSE(station.Shown());
  EXPECT_TRUE(station.Close.Cancel()) << "Escape closes it";
}

TEST(StationWindowModel, SpeaksTheMainWindowsLanguageAndCountsTheSession) {
  RunStory s;
  app::StationWindow& station = s->StationForm();
  EXPECT_EQ(station.AdvanceSerial.Caption(), "&Advance SER_0 after each card");
  EXPECT_FALSE(station.AdvanceSerial.Hint().empty());
  s->Clan.SetItemIndex(2);
  EXPECT_EQ(station.Caption(), "Station");
  EXPECT_EQ(station.Close.Caption(), "&Schließen");
  EXPECT_EQ(station.Counters.Caption(), "Diese Sitzung");
  s->Station.counters.Count(programmer::ActionEnd::Ok, programmer::Verify::Match, true);
  s->Station.counters.Count(programmer::ActionEnd::Ok, programmer::Verify::Mismatch, true);
  EXPECT_EQ(station.Good.Caption(), "Gut: 1");
  EXPECT_EQ(station.Failed.Caption(), "Fehlerhaft: 1");
  EXPECT_EQ(station.Mismatches.Caption(), "Prüffehler: 1");
}

}  // namespace
}  // namespace kb
