// The main window's own keys, registered on its model: F9 opens the Station window,
// F8 acknowledges a stop of programming, F7 asks for the simulator's window; and the
// Station window's options answer their access keys.
#include <gtest/gtest.h>

#include "app/StationOptions.h"
#include "app/StationWindow.h"
#include "support/TestWindow.h"

namespace kb::app {
namespace {

using controls::Key;
using kb::testing::TestWindow;

struct NoView final : controls::KeyHost {
  std::string ClipboardText() override { return {}; }
  void CopyToClipboard(const std::string&) override {}
  void MoveFocus(controls::Control&, int) override {}
};

TEST(MainWindowKeys, F7F8AndF9AreTheWindowsShortcuts) {
  TestWindow w;
  NoView view;
  int stationShown = 0;
  int simulatorShown = 0;
  w->OnShowStationWindow = [&] { ++stationShown; };
  w->OnShowSimulatorWindow = [&] { ++simulatorShown; };
  // From a word field: the field never sees them.
  const std::string ser0 = w->Ens0.Text();
  ASSERT_FALSE(w->StationForm().Shown());
  EXPECT_TRUE(w->PressKey({.key = Key::F9}, &w->Ens0, view));
  EXPECT_TRUE(w->StationForm().Shown());
  EXPECT_EQ(stationShown, 1);

  w->Station.autoStop.cause = texts::StopCause::VerifyMismatch;
  EXPECT_TRUE(w->PressKey({.key = Key::F8}, &w->Sdsn, view));
  EXPECT_FALSE(w->Station.autoStop.Stopped());

  EXPECT_TRUE(w->PressKey({.key = Key::F7}, nullptr, view));
  EXPECT_EQ(simulatorShown, 1);
  EXPECT_FALSE(w->PressKey({.key = Key::F9, .shift = true}, nullptr, view));
  EXPECT_EQ(w->Ens0.Text(), ser0);
}

TEST(MainWindowKeys, AStationOptionsAccessKeyTogglesAndWritesIt) {
  TestWindow w;
  NoView view;
  StationWindow& station = w->StationForm();
  station.Open();
  const controls::KeyEvent altA{.key = Key::Character, .character = 'A', .alt = true};
  ASSERT_FALSE(w->Station.options.advanceSerial);
  EXPECT_TRUE(station.PressKey(altA, &station.Journal, view));
  EXPECT_TRUE(w->Station.options.advanceSerial);
  EXPECT_TRUE(ReadStationOptions(StationOptionsFile(w.dir.Path())).options.advanceSerial);
  EXPECT_TRUE(station.PressKey(altA, nullptr, view));
  EXPECT_FALSE(w->Station.options.advanceSerial);
}

}  // namespace
}  // namespace kb::app
