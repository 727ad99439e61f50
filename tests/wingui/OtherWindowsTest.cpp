// The Station window (F9) and the simulated programmer's window, driven by window
// messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/StationOptions.h"
#include "app/StationWindow.h"
#include "wingui/SimulatorWindow.h"
#include "wingui/StationWindow.h"
#include "wingui/Wide.h"
#include "wingui/WinStory.h"

namespace kb::wingui {
namespace {

using testing::WinStory;

std::wstring Text(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

TEST(WinStationWindow, F9OpensItAnOptionIsWrittenAtOnceAndCountersFollowTheSession) {
  WinStory s;
  s.RunToIdle();
  ASSERT_EQ(s.view->Station(), nullptr);
  s.Key("Ens0", VK_F9);
  StationWindow* station = s.view->Station();
  ASSERT_NE(station, nullptr);
  EXPECT_TRUE(IsWindowVisible(station->Handle()));
  EXPECT_EQ(Text(station->ControlHandle("StationGood")).back(), L'0');

  const bool before = s->Station.options.journal;
  SendMessageW(station->ControlHandle("StationJournal"), BM_CLICK, 0, 0);
  EXPECT_EQ(s->Station.options.journal, !before);
  ASSERT_TRUE(std::filesystem::exists(app::StationOptionsFile(s.dir.Path())));

  // A card programmed counts as good in the open window.
  const std::int64_t idle = s.AdvanceUntilNext(600);
  s.Click("Bprg");
  s.clock.AdvanceTo(idle + 5500);
  s.AdvanceUntilNext(600);  // read back: the card is good
  s.AdvanceUntilNext(600);
  EXPECT_EQ(Text(station->ControlHandle("StationGood")).back(), L'1');

  // Close hides it; F9 shows the same window again.
  SendMessageW(station->ControlHandle("StationClose"), BM_CLICK, 0, 0);
  EXPECT_FALSE(IsWindowVisible(station->Handle()));
  s.Key("Ens0", VK_F9);
  EXPECT_EQ(s.view->Station(), station);
  EXPECT_TRUE(IsWindowVisible(station->Handle()));
}

// An option's access key ticks it and writes it, and again unticks it, as a click does.
// The key comes through the program's message loop, as the operator's key press does.
TEST(WinStationWindow, AnOptionsAccessKeyTogglesIt) {
  WinStory s;
  s.RunToIdle();
  s.view->ShowStationWindow();
  StationWindow& station = *s.view->Station();
  HWND advance = station.ControlHandle("StationAdvanceSerial");  // &Advance SER_0 ...
  const std::filesystem::path ini = app::StationOptionsFile(s.dir.Path());
  SetFocus(advance);
  for (const bool ticked : {true, false}) {
    constexpr LPARAM kAltDown = LPARAM{1} << 29 | 1;
    PostMessageW(advance, WM_SYSKEYDOWN, 'A', kAltDown);
    s.Pump();
    EXPECT_EQ(s->Station.options.advanceSerial, ticked);
    EXPECT_EQ(SendMessageW(advance, BM_GETCHECK, 0, 0), ticked ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(app::ReadStationOptions(ini).options.advanceSerial, ticked);
  }
}

TEST(WinStationWindow, FollowsTheMainWindowsLanguage) {
  WinStory s;
  s.view->ShowStationWindow();
  HWND close = s.view->Station()->ControlHandle("StationClose");
  const std::wstring english = Text(close);
  s.Click("CBma");
  s.Choose("Clan", 2);
  EXPECT_NE(Text(close), english);
  s.Choose("Clan", 0);
  EXPECT_EQ(Text(close), english);
}

// The window shows and hides as the model says: its close button, Escape in any of its
// controls and the window manager's close all hide it through the model.
TEST(WinStationWindow, FollowsTheModelsShownStateEveryWayItIsClosed) {
  WinStory s;
  s.RunToIdle();
  app::StationWindow& model = s->StationForm();
  const std::function<void(StationWindow&)> closes[] = {
      [](StationWindow& w) { SendMessageW(w.ControlHandle("StationClose"), BM_CLICK, 0, 0); },
      [](StationWindow& w) {
        SendMessageW(w.ControlHandle("StationJournal"), WM_KEYDOWN, VK_ESCAPE, 1);
      },
      [](StationWindow& w) { SendMessageW(w.Handle(), WM_CLOSE, 0, 0); },
      [&model](StationWindow&) { model.SetShown(false); },
  };
  int way = 0;
  for (const auto& close : closes) {
    s.Key("Ens0", VK_F9);
    StationWindow& station = *s.view->Station();
    ASSERT_TRUE(model.Shown()) << way;
    ASSERT_TRUE(IsWindowVisible(station.Handle())) << way;
    close(station);
    EXPECT_FALSE(model.Shown()) << way;
    EXPECT_FALSE(IsWindowVisible(station.Handle())) << way;
    ++way;
  }
  // Its counters sit in a framed group box.
  HWND counters = s.view->Station()->ControlHandle("StationCounters");
  ASSERT_NE(counters, nullptr);
  EXPECT_EQ(GetWindowLongPtrW(counters, GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
  EXPECT_EQ(Text(counters), Wide(model.Counters.Caption()));
  EXPECT_FALSE(Text(counters).empty());
}

TEST(WinSimulatorWindow, RemovesAndInsertsTheCardAndSetsAFault) {
  WinStory s;
  s.RunToIdle();
  SimulatorWindow simulator(s.programmer, 2, s.view->Handle());
  s.view->SetSimulatorWindow(simulator.Handle());
  EXPECT_EQ(Text(simulator.ControlHandle("SimSlot")), L"A blank card is in the slot.");
  SendMessageW(simulator.ControlHandle("SimRemove"), BM_CLICK, 0, 0);
  EXPECT_EQ(Text(simulator.ControlHandle("SimSlot")), L"No card in the slot.");
  s.AdvanceUntilNext(600);
  s.clock.Advance(1000);
  EXPECT_EQ(s.Text("Pmsg"), L"INSERT CARD, PLEASE");
  SendMessageW(simulator.ControlHandle("SimInsert"), BM_CLICK, 0, 0);
  EXPECT_EQ(Text(simulator.ControlHandle("SimSlot")), L"A blank card is in the slot.");

  HWND fault = simulator.ControlHandle("SimFault");
  SendMessageW(fault, CB_SETCURSEL, 1, 0);
  SendMessageW(simulator.Handle(), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(fault)), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(fault));
  EXPECT_TRUE(s.programmer.CurrentFaults().silent);

  // Closed, it hides; F7 in the main window shows it again.
  SendMessageW(simulator.Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(simulator.Handle()));
  s.Key("Ens0", VK_F7);
  EXPECT_TRUE(IsWindowVisible(simulator.Handle()));
}

}  // namespace
}  // namespace kb::wingui
