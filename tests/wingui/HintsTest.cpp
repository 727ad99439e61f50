// The hints under Wine: a tip shows wherever the mouse rests, over a static panel and
// a disabled control too, with the model's hint; none while a box's list is open; and a
// box's tip above the box, clear of its list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "wingui/Wide.h"
#include "wingui/WinStory.h"

namespace kb::wingui {
namespace {

using testing::WinStory;

TEST(WinHints, ATipShowsTheModelsHintOverThePanelAndADisabledBoxButNeverOverAnOpenList) {
  WinStory s;
  s.RunToIdle();
  s.Pump();
  ASSERT_FALSE(s.Enabled("Ccdf"));
  const std::filesystem::path folder = std::filesystem::path(KEYBURN_SCREENSHOT_DIR) / "windows";
  std::filesystem::create_directories(folder);

  struct Case {
    const char* control;
    const controls::Control& model;
    const char* picture;
  };
  const Case cases[] = {
      {"Pmsg", s->Pmsg, "hint-message-panel.png"},
      {"Ccdf", s->Ccdf, "hint-disabled-workfile-box.png"},
      {"Pcdn", s->Pcdn, nullptr},
      {"Label12", s->Label12, nullptr},
      {"Bprg", s->Bprg, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    HWND control = s.Control(c.control);
    EXPECT_EQ(s.RestMouseOn(control), control);
    EXPECT_EQ(s.view->TipText(), Wide(c.model.Hint()));
    if (c.picture != nullptr)
      testing::SaveScreenshot(s.view->Handle(), (folder / c.picture).string(), s.view->Tooltip());
    s.MoveMouseAway();
  }

  // A box's tip shows above the box, where its list never opens.
  s.Click("CBma");
  HWND port = s.Control("Cpsp");
  ASSERT_TRUE(s.Enabled("Cpsp"));
  ASSERT_EQ(s.RestMouseOn(port), port);
  RECT tip{};
  RECT portRect{};
  GetWindowRect(s.view->Tooltip(), &tip);
  GetWindowRect(port, &portRect);
  EXPECT_LE(tip.bottom, portRect.top);
  // The list opens (Alt+Down): the tip goes, and none shows anywhere while it is open.
  SendMessageW(port, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_EQ(s.view->TipShowing(), nullptr);
  EXPECT_EQ(s.RestMouseOn(s.Control("Pmsg")), nullptr);
  SendMessageW(port, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(s.RestMouseOn(s.Control("Pmsg")), s.Control("Pmsg"));
  s.MoveMouseAway();
}

}  // namespace
}  // namespace kb::wingui
