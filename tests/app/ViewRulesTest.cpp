// What every view shows the same way because the model decides it: where the keyboard
// goes first, the hints, the workfile box's length, and the Station window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ControlRules.h"
#include "app/StartFocus.h"
#include "app/StationOptions.h"
#include "app/StationWindow.h"
#include "store/DiskName.h"
#include "store/WorkfileName.h"
#include "store/window/WorkfileControls.h"
#include "support/RunStory.h"
#include "texts/window/MessagePanel.h"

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

TEST(StartFocus, TheWindowPlacesItOnceTheRunsTickHasEndedAndTellsTheViews) {
  RunStory s;
  // While a tick of the run runs, the controls pass through states that only its end
  // settles: the keyboard is never moved in between.
  std::vector<const controls::Control*> focusWhileEnabling;
  s->Ens0.Observe([&](const controls::Control&, controls::Property p) {
    if (p == controls::Property::Enabled) focusWhileEnabling.push_back(s->Focus());
  });
  std::vector<const controls::Control*> requested;
  s->Observe([&](const controls::Control&, controls::Property p) {
    if (p == controls::Property::FocusRequest) requested.push_back(s->Focus());
  });
  EXPECT_FALSE(s->FocusRequested());
  s.RunToIdle();
  ASSERT_FALSE(focusWhileEnabling.empty());
  for (const controls::Control* focus : focusWhileEnabling) EXPECT_EQ(focus, nullptr);
  EXPECT_EQ(requested, std::vector<const controls::Control*>{&s->Ens0}) << "asked once";
  EXPECT_TRUE(s->FocusRequested()) << "a view made now follows it too";
  // The operator's own moves are only recorded.
  s->SetFocus(&s->Bext);
  EXPECT_EQ(s->Focus(), &s->Bext);
  EXPECT_FALSE(s->FocusRequested());
  EXPECT_EQ(requested.size(), 1u);
}

// What the model holds as each control's hint, which every view shows as it is.
TEST(ModelHints, EveryControlHoldsTheHintItsViewsShowDisabledOrNot) {
  struct Case {
    const char* name;
    std::function<void(RunStory&)> act;
    std::function<const controls::Control&(app::TKbrn&)> control;
    std::function<std::string(RunStory&)> hint;
  };
  const auto path = [](RunStory& s, const std::string& name) {
    return store::PathText(s.dir.Path() / "") + name + ".kbw";
  };
  const Case cases[] = {
      {"the workfile box names the open workfile", [](RunStory&) {},
       [](app::TKbrn& k) -> const controls::Control& { return k.Ccdf; },
       [&](RunStory& s) { return "Select workfile\n" + path(s, "Newfile"); }},
      {"after OPEN, the workfile just opened (box and count unchanged)",
       [](RunStory& s) {
         s->Workfile.SelectedName = "Second";
         store::OpenSelectedWorkfile(*s);
       },
       [](app::TKbrn& k) -> const controls::Control& { return k.Ccdf; },
       [&](RunStory& s) { return "Select workfile\n" + path(s, "Second"); }},
      {"a disabled workfile box keeps its hint",
       [](RunStory& s) {
         s.RunToIdle();
         ASSERT_FALSE(s->Ccdf.Enabled());
       },
       [](app::TKbrn& k) -> const controls::Control& { return k.Ccdf; },
       [&](RunStory& s) { return "Select workfile\n" + path(s, "Newfile"); }},
      {"the workfile box in another language",
       [](RunStory& s) {
         s->Clan.SetEnabled(true);
         s->Clan.OperatorSelect(2);
       },
       [](app::TKbrn& k) -> const controls::Control& { return k.Ccdf; },
       [&](RunStory& s) { return "Arbeitsdatei auswählen\n" + path(s, "Newfile"); }},
      {"the port box names the device of the chosen port",
       [](RunStory& s) {
         s->Cpsp.SetItemHints({"COM1: /dev/ttyS0", "COM2: /dev/ttyUSB1"});
         s->Cpsp.SetItemIndex(1);
       },
       [](app::TKbrn& k) -> const controls::Control& { return k.Cpsp; },
       [](RunStory&) { return std::string("Select computer's serial port\nCOM2: /dev/ttyUSB1"); }},
      {"the port box, disabled once the run is idle",
       [](RunStory& s) {
         s.RunToIdle();
         ASSERT_FALSE(s->Cpsp.Enabled());
       },
       [](app::TKbrn& k) -> const controls::Control& { return k.Cpsp; },
       [](RunStory&) {
         return std::string("Select computer's serial port\nsimulated programmer");
       }},
      {"the date panel", [](RunStory&) {},
       [](app::TKbrn& k) -> const controls::Control& { return k.Pdat; },
       [](RunStory&) { return std::string("Date of last modification"); }},
      {"the card count panel", [](RunStory&) {},
       [](app::TKbrn& k) -> const controls::Control& { return k.Pcdn; },
       [](RunStory&) { return std::string("Total number of card in workfile"); }},
      {"the message panel with a problem's detail",
       [](RunStory& s) { texts::ShowProblem(*s, "WORKFILE ACCESS ERROR", "Newfile.kbw: denied"); },
       [](app::TKbrn& k) -> const controls::Control& { return k.Pmsg; },
       [](RunStory&) { return std::string("Newfile.kbw: denied"); }},
      {"a disabled button", [](RunStory& s) { ASSERT_FALSE(s->Bdel.Enabled()); },
       [](app::TKbrn& k) -> const controls::Control& { return k.Bdel; },
       [](RunStory&) { return std::string("Delete HCS410 programmed data"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunStory s;
    c.act(s);
    EXPECT_EQ(c.control(*s).Hint(), c.hint(s));
  }
}

TEST(ModelHints, TheWorkfileBoxTakesNoLongerNameThanAWorkfileMayHave) {
  RunStory s;
  EXPECT_EQ(s->Ccdf.MaxLength(), static_cast<int>(store::kWorkfileNameLength));
  EXPECT_EQ(s->Cpsp.MaxLength(), 0) << "a list has no typing to limit";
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
            app::Pace::Fixed);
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
