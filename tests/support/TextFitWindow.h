#pragma once
// A small window model whose texts the text fit must act on, with the answer every view
// must show: a button whose caption no room holds, stopped by a label beside it; two
// boxes drawn alike, the first with an item no room holds, the second with short items;
// and a button beside the first box whose caption fits. Buttons and boxes are bold, so
// that every fallback face is there to try.

#include <string>

#include "controls/Beeper.h"
#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Panel.h"
#include "controls/TextFit.h"
#include "controls/Window.h"

namespace kb::testing {

struct TextFitBeeper {
  controls::CountingBeeper beeper;
};

class TextFitWindow final : private TextFitBeeper, public controls::Window {
 public:
  static constexpr const char* kTooLong =
      "A caption far longer than any room this small window has for it";

  TextFitWindow() : Window("Fit", {0, 0, 300, 120}, beeper) {
    const controls::Font bold{.bold = true};
    for (controls::Control* control : std::initializer_list<controls::Control*>{
             &Place(tooLong), &Place(beside), &Place(first), &Place(second), &Place(fits)})
      if (control != &beside) control->SetFont(bold);
    tooLong.SetCaption(kTooLong);
    beside.SetCaption("Beside");
    first.SetItems({kTooLong, "Short"});
    second.SetItems({"Short", "Tiny"});
    fits.SetCaption("OK");
    DrawAlike({&first, &second});
  }

  // The places and faces a view shows: the caption that no room holds takes the last
  // face and all the room up to the label; the boxes share it; the short caption keeps
  // its design width and font.
  static controls::Font LightNarrow() { return {.bold = false, .narrow = true}; }
  [[nodiscard]] std::vector<controls::FittedControl> Expected() const {
    const controls::Font bold{.bold = true};
    return {{&tooLong, {10, 10, 200 - controls::kTextFitGap - 10, 24}, LightNarrow()},
            {&first, {10, 50, 200 - controls::kTextFitGap - 10, 24}, LightNarrow()},
            {&second, {10, 80, 80, 24}, LightNarrow()},
            {&fits, {200, 50, 60, 24}, bold}};
  }

  controls::Button tooLong{"TooLong", {10, 10, 60, 24}};
  controls::Label beside{"Beside", {200, 14, 0, 0}};
  controls::ComboBox first{"First", {10, 50, 80, 24}, controls::ComboStyle::DropDownList};
  controls::ComboBox second{"Second", {10, 80, 80, 24}, controls::ComboStyle::DropDownList};
  controls::Button fits{"Fits", {200, 50, 60, 24}};
};

}  // namespace kb::testing
