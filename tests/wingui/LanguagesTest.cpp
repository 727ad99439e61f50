// The window in its three languages: a language chosen in the language box changes
// every caption, and every text fits its control, measured with the control's own
// font (GetTextExtentPoint32W), without a control growing onto another or out of the
// window. Then pictures of the windows in each language for people to look at
// (keyburn-en.png; keyburn-en-144dpi.png at another DPI).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "app/StationWindow.h"
#include "sim/window/SimulatorWindow.h"
#include "texts/Language.h"
#include "texts/Notices.h"
#include "texts/RunStatusTexts.h"
#include "wingui/SecondaryWindow.h"
#include "wingui/TextFits.h"
#include "wingui/Wide.h"
#include "wingui/WinStory.h"

namespace kb::wingui {
namespace {

using testing::ExpectEveryTextFits;
using testing::ExpectFits;
using testing::WinStory;

struct WindowLanguage {
  int index;
  const char* code;
};

constexpr WindowLanguage kLanguages[] = {{0, "en"}, {1, "hu"}, {2, "de"}};

RECT PlaceOf(HWND control, HWND window) {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Where a control is in the design, scaled to the window's DPI; a label takes the
// size of its text, so its place is where it is.
RECT DesignPlace(WinStory& s, const std::string& name, const RECT& shown) {
  const controls::Rect& b = s->FindControl(name)->Bounds();
  if (b.width == 0) return shown;
  const int dpi = static_cast<int>(s.view->Dpi());
  auto scale = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
  return {scale(b.left), scale(b.top), scale(b.left + b.width), scale(b.top + b.height)};
}

// No control that is apart from the others in the design lies over another, and none
// past the window's edge.
void ExpectApart(WinStory& s, const char* language) {
  RECT client{};
  GetClientRect(s.view->Handle(), &client);
  std::vector<std::pair<std::string, RECT>> places;
  for (controls::Control* control : s->Controls()) {
    HWND handle = s.view->ControlHandle(control->Name());
    if (handle == nullptr) continue;
    RECT place = PlaceOf(handle, s.view->Handle());
    wchar_t className[32] = {};
    GetClassNameW(handle, className, 32);
    if (std::wstring(className) == L"ComboBox") {
      COMBOBOXINFO info{};
      info.cbSize = sizeof(info);
      GetComboBoxInfo(handle, &info);
      place.bottom = place.top + info.rcButton.bottom + 2;  // the closed box, not its list
    }
    EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= client.right &&
                place.bottom <= client.bottom)
        << control->Name() << " " << language;
    places.emplace_back(control->Name(), place);
  }
  for (std::size_t i = 0; i < places.size(); ++i)
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      RECT overlap{};
      const RECT& a = places[i].second;
      const RECT& b = places[j].second;
      // Only where the design itself keeps them apart (a few controls touch by a pixel).
      RECT inDesign{};
      const RECT da = DesignPlace(s, places[i].first, a);
      const RECT db = DesignPlace(s, places[j].first, b);
      if (!IntersectRect(&inDesign, &da, &db) && IntersectRect(&overlap, &a, &b))
        ADD_FAILURE() << places[i].first << " lies over " << places[j].first << " in " << language;
    }
}

void ChooseLanguageInTheBox(WinStory& s, int index) {
  if (!s->CBma.Checked()) s.Click("CBma");
  s.Choose("Clan", index);
}

TEST(WinLanguages, EveryCaptionFollowsTheLanguageBoxAndFits) {
  WinStory s;
  s.RunToIdle();
  const std::wstring english = s.Text("Label24");  // DATA TO PROGRAM
  for (const WindowLanguage& language : kLanguages) {
    ChooseLanguageInTheBox(s, language.index);
    EXPECT_EQ(s.Text("Label24") == english, language.index == 0) << language.code;
    // Every caption the window shows is the model's, in the language chosen.
    for (controls::Control* control : s->Controls()) {
      std::string caption;
      if (const auto* button = dynamic_cast<controls::Button*>(control))
        caption = button->Caption();
      if (const auto* label = dynamic_cast<controls::Captioned*>(control))
        caption = label->Caption();
      if (const auto* box = dynamic_cast<controls::CheckBox*>(control)) caption = box->Caption();
      if (!caption.empty()) {
        EXPECT_EQ(s.Text(control->Name()), Wide(caption)) << control->Name();
      }
    }
    ExpectEveryTextFits(s.view->Handle(), s.view->Dpi(), language.code);
    ExpectApart(s, language.code);
    // Key1's and Key2's boxes are drawn alike, whatever their lists hold.
    for (const std::string pair : {"Cmc", "Ckg"})
      EXPECT_EQ(s.view->FontOf(s.Control(pair + "1")), s.view->FontOf(s.Control(pair + "2")))
          << language.code << " " << pair;
  }
}

TEST(WinLanguages, TheMessagePanelShowsEveryRunStatusAndNoticeWhole) {
  WinStory s;
  for (const WindowLanguage& language : kLanguages) {
    ChooseLanguageInTheBox(s, language.index);
    const auto lang = texts::LanguageFromIndex(language.index);
    std::vector<std::string> all;
    for (int number = 0; number < 100; ++number)
      if (const auto text = texts::RunStatusText(number, lang); !text.empty())
        all.emplace_back(text);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
      if (const auto text = texts::NoticeText(static_cast<texts::Notice>(letter), lang);
          !text.empty())
        all.emplace_back(text);
    for (const std::string& text : all) {
      s->Pmsg.SetCaption(text);
      ExpectFits(s.Control("Pmsg"), s.view->Dpi(), std::string("Pmsg ") + language.code);
    }
  }
}

// Paints the whole window anew, at once.
void RepaintWhole(WinStory& s) {
  RedrawWindow(s.view->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  s.Pump();
}

// What a language change leaves on the screen is what the window shows painted anew:
// every control whose text or place the change rewrote is painted again, and so is the
// window's background where a control drew before. A pixel that differs is named by the
// control it lies in (an edit's blinking caret left out), else it is the background's.
TEST(WinLanguages, ALanguageChangeLeavesNoControlHalfPainted) {
  const std::filesystem::path folder = std::filesystem::path(KEYBURN_SCREENSHOT_DIR) / "windows";
  std::filesystem::create_directories(folder);
  for (const WindowLanguage& language : kLanguages) {
    WinStory s;
    s.RunToIdle();
    HWND window = s.view->Handle();
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ChooseLanguageInTheBox(s, (language.index + 2) % 3);
    RepaintWhole(s);
    s.Choose("Clan", language.index);
    const testing::Picture shown = testing::Grab(window);
    testing::SavePicture(
        shown, (folder / ("keyburn-" + std::string(language.code) + "-as-the-language-changed.png"))
                   .string());
    RepaintWhole(s);
    const testing::Picture whole = testing::Grab(window);
    ASSERT_EQ(shown.rgb.size(), whole.rgb.size());
    std::map<std::string, int> wrong;
    for (int y = 0; y < shown.height; ++y)
      for (int x = 0; x < shown.width; ++x) {
        const auto at = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(shown.width) +
                             static_cast<std::size_t>(x));
        if (std::equal(&shown.rgb[at], &shown.rgb[at] + 3, &whole.rgb[at])) continue;
        std::string where = "the window's background";
        bool caret = false;
        for (controls::Control* control : s->Controls()) {
          HWND handle = s.view->ControlHandle(control->Name());
          if (handle == nullptr) continue;
          const RECT place = PlaceOf(handle, window);
          if (PtInRect(&place, POINT{x, y}) == FALSE) continue;
          wchar_t className[32] = {};
          GetClassNameW(handle, className, 32);
          caret = caret || std::wstring(className) == L"Edit";
          where = control->Name();
        }
        if (!caret) ++wrong[where];
      }
    for (const auto& [where, pixels] : wrong)
      ADD_FAILURE() << language.code << ": " << pixels << " pixels of " << where
                    << " not painted after the language change";
  }
}

TEST(WinLanguages, PicturesOfTheWindowsInEachLanguage) {
  const std::filesystem::path folder = std::filesystem::path(KEYBURN_SCREENSHOT_DIR) / "windows";
  std::filesystem::create_directories(folder);
  WinStory s;
  s.RunToIdle();
  sim::SimulatorWindow simulatorModel(s.programmer, 2, s.clock, s.beeper);
  s.view->SetSimulatorWindow(simulatorModel);
  const SecondaryWindow& simulator = *s.view->Simulator();
  for (const WindowLanguage& language : kLanguages) {
    ChooseLanguageInTheBox(s, language.index);
    s.Click("CBma");  // unticked again, as the window starts
    s.Pump();
    // At another DPI than the design's, the pictures say which.
    const UINT dpi = s.view->Dpi();
    const std::string code =
        language.code + (dpi == 96 ? std::string() : "-" + std::to_string(dpi) + "dpi");
    testing::SaveScreenshot(s.view->Handle(), (folder / ("keyburn-" + code + ".png")).string());
    s.view->ShowStationWindow();
    s.Pump();
    testing::SaveScreenshot(s.view->Station()->Handle(),
                            (folder / ("station-" + code + ".png")).string());
    s->StationForm().SetShown(false);
    testing::SaveScreenshot(simulator.Handle(), (folder / ("simulator-" + code + ".png")).string());
    EXPECT_GT(std::filesystem::file_size(folder / ("keyburn-" + code + ".png")), 100000u);
  }
}

}  // namespace
}  // namespace kb::wingui
