// The Win32 view shows what the model's text fit answers: each control at its place,
// scaled to the window's DPI, in its face (the narrow face drawn squeezed), and again
// after a caption changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TextFitWindow.h"
#include "wingui/Dpi.h"
#include "wingui/WindowMirror.h"

namespace kb::wingui {
namespace {

void ExpectShown(const WindowMirror& mirror, const std::vector<controls::FittedControl>& expected,
                 const char* when) {
  auto scale = [&mirror](int pixels) { return ScaleToDpi(pixels, mirror.Dpi()); };
  for (const controls::FittedControl& one : expected) {
    const std::string what = std::string(when) + " " + one.control->Name();
    HWND control = mirror.HandleOf(*one.control);
    ASSERT_NE(control, nullptr) << what;
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, mirror.Handle(), reinterpret_cast<POINT*>(&place), 2);
    const auto& p = one.place;
    EXPECT_EQ(place.left, scale(p.left)) << what;
    EXPECT_EQ(place.top, scale(p.top)) << what;
    EXPECT_EQ(place.right - place.left, scale(p.width)) << what;
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    EXPECT_EQ(font.lfWeight, one.face.bold ? FW_BOLD : FW_NORMAL) << what;
    // A squeezed face has a width of its own; the others the face's natural width.
    EXPECT_EQ(font.lfWidth != 0, one.face.narrow) << what;
  }
}

TEST(WinTextFit, TheViewPlacesEveryControlAsTheModelsFitAnswers) {
  kb::testing::TextFitWindow model;
  WindowMirror mirror(model, {});
  ShowWindow(mirror.Handle(), SW_SHOW);
  ExpectShown(mirror, model.Expected(), "at the start");
  model.tooLong.SetCaption("OK");
  ExpectShown(mirror, {{&model.tooLong, {10, 10, 60, 24}, model.tooLong.GetFont()}}, "made short");
}

}  // namespace
}  // namespace kb::wingui
