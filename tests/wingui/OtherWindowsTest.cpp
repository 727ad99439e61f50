// The Station window (F9) and the simulated programmer's window, driven by window
// messages, and where the secondary windows and a second instance's main window go.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/StationOptions.h"
#include "app/StationWindow.h"
#include "sim/window/SimulatorWindow.h"
#include "support/TestWindow.h"
#include "wingui/SecondaryWindow.h"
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
  SecondaryWindow* station = s.view->Station();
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
  SecondaryWindow& station = *s.view->Station();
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
  const std::function<void(SecondaryWindow&)> closes[] = {
      [](SecondaryWindow& w) { SendMessageW(w.ControlHandle("StationClose"), BM_CLICK, 0, 0); },
      [](SecondaryWindow& w) {
        SendMessageW(w.ControlHandle("StationJournal"), WM_KEYDOWN, VK_ESCAPE, 1);
      },
      [](SecondaryWindow& w) { SendMessageW(w.Handle(), WM_CLOSE, 0, 0); },
      [&model](SecondaryWindow&) { model.SetShown(false); },
  };
  int way = 0;
  for (const auto& close : closes) {
    s.Key("Ens0", VK_F9);
    SecondaryWindow& station = *s.view->Station();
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
  sim::SimulatorWindow model(s.programmer, 2, s.clock, s.beeper);
  s.view->SetSimulatorWindow(model);
  SecondaryWindow& simulator = *s.view->Simulator();
  EXPECT_EQ(Text(simulator.Handle()), L"Simulated programmer on COM2");
  EXPECT_EQ(Text(simulator.ControlHandle("SimSlot")), L"A blank card is in the slot.");
  // The card's words in a fixed-pitch face, one line each.
  HWND words = simulator.ControlHandle("SimWords");
  EXPECT_NE(Text(words).find(L"SER_0           0000\n"), std::wstring::npos);
  LOGFONTW face{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(words, WM_GETFONT, 0, 0)), sizeof(face), &face);
  EXPECT_EQ(std::wstring(face.lfFaceName), L"Courier New");
  RECT wordsRect{};
  GetClientRect(words, &wordsRect);
  EXPECT_GT(wordsRect.bottom, 20 * 10) << "twenty lines";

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
  // The error number steps with its arrows, within its limits.
  HWND number = simulator.ControlHandle("SimErrorNumber");
  EXPECT_EQ(Text(number), L"133");
  SendMessageW(number, WM_KEYDOWN, VK_UP, 1);
  EXPECT_EQ(Text(number), L"134");
  EXPECT_EQ(model.ErrorNumber.Value(), 134);

  // Closed, it hides; F7 in the main window shows it again.
  SendMessageW(simulator.Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(simulator.Handle()));
  EXPECT_FALSE(model.Shown());
  s.Key("Ens0", VK_F7);
  EXPECT_TRUE(IsWindowVisible(simulator.Handle()));
}

// The outer frame of a window, and whether two frames overlap.
RECT Frame(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}
bool Overlap(const RECT& a, const RECT& b) {
  RECT both{};
  return IntersectRect(&both, &a, &b) != FALSE;
}

// Both secondary windows open beside the main window, not over it, and follow it when
// it moves, until the operator moves one of them away.
TEST(WinSecondaryWindows, OpenBesideTheMainWindowAndFollowItUntilTheOperatorMovesThem) {
  WinStory s;
  s.RunToIdle();
  HWND main = s.view->Handle();
  SetWindowPos(main, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  sim::SimulatorWindow model(s.programmer, 2, s.clock, s.beeper);
  s.view->SetSimulatorWindow(model);
  s.view->ShowStationWindow();
  s.Pump();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &monitor);
  const struct {
    const char* name;
    HWND window;
  } windows[] = {{"Station", s.view->Station()->Handle()},
                 {"simulator", s.view->Simulator()->Handle()}};
  auto expectBeside = [&](const char* when) {
    for (const auto& w : windows) {
      const RECT frame = Frame(w.window);
      RECT inside{};
      IntersectRect(&inside, &frame, &monitor.rcWork);
      EXPECT_TRUE(EqualRect(&inside, &frame) != FALSE) << w.name << " " << when;
      // Where the screen has room beside the main window, never over it.
      const RECT mainFrame = Frame(main);
      const bool room = mainFrame.right + 16 + (frame.right - frame.left) <= monitor.rcWork.right ||
                        mainFrame.left - 16 - (frame.right - frame.left) >= monitor.rcWork.left;
      if (room) {
        EXPECT_FALSE(Overlap(frame, mainFrame)) << w.name << " " << when;
      }
    }
  };
  const auto expectApart = [&](const char* when) {
    EXPECT_FALSE(Overlap(Frame(windows[0].window), Frame(windows[1].window))) << when;
  };
  const std::filesystem::path pictures = std::filesystem::path(KEYBURN_SCREENSHOT_DIR) / "windows";
  std::filesystem::create_directories(pictures);
  expectBeside("at the start");
  expectApart("at the start");
  testing::SaveScreenshot(GetDesktopWindow(), (pictures / "beside-at-start.png").string());
  const RECT before = Frame(windows[1].window);
  SetWindowPos(main, nullptr, 10, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  s.Pump();
  expectBeside("after the main window moved");
  expectApart("after the main window moved");
  EXPECT_NE(Frame(windows[1].window).top, before.top) << "the simulator window followed";
  testing::SaveScreenshot(GetDesktopWindow(), (pictures / "beside-after-move.png").string());

  // The operator moves the simulator window away: it stays there; the Station window
  // still follows.
  const RECT stationBefore = Frame(windows[0].window);
  SetWindowPos(windows[1].window, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_FALSE(s.view->Simulator()->Following());
  SetWindowPos(main, nullptr, 20, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  s.Pump();
  EXPECT_EQ(Frame(windows[1].window).left, 5);
  EXPECT_EQ(Frame(windows[1].window).top, 5);
  EXPECT_TRUE(s.view->Station()->Following());
  const RECT station = Frame(windows[0].window);
  EXPECT_FALSE(EqualRect(&station, &stationBefore)) << "the Station window followed";
  EXPECT_FALSE(Overlap(station, Frame(main)));
}

// A further instance's main window starts one offset right and down from the places
// the main windows of the instances running hold, where the operator sees each of them.
// The windows a main window owns (the Station window) are not other instances.
TEST(WinSecondaryWindows, AFurtherInstanceStartsOffsetFromTheOthers) {
  WinStory s;
  const RECT first = Frame(s.view->Handle());
  const auto offset = [&first](int steps) {
    return POINT{first.left + steps * controls::kInstanceOffset,
                 first.top + steps * controls::kInstanceOffset};
  };
  kb::testing::TestWindow secondModel;
  MainWindowView second(*secondModel);
  ASSERT_EQ(Frame(second.Handle()).left, first.left) << "made at the design place";
  PlaceForInstance(second.Handle());
  EXPECT_EQ(Frame(second.Handle()).left, offset(1).x);
  EXPECT_EQ(Frame(second.Handle()).top, offset(1).y);

  s.view->ShowStationWindow();
  SetWindowPos(s.view->Station()->Handle(), nullptr, offset(2).x, offset(2).y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  kb::testing::TestWindow thirdModel;
  MainWindowView third(*thirdModel);
  PlaceForInstance(third.Handle());
  EXPECT_EQ(Frame(third.Handle()).left, offset(2).x);
  EXPECT_EQ(Frame(third.Handle()).top, offset(2).y);
}

}  // namespace
}  // namespace kb::wingui
