#pragma once
// The three languages of the window, for tests that look at it in each of them.

#include <array>

#include "app/HcsMain.h"

namespace kb::gui::testing {

struct WindowLanguage {
  int index;         // item of the language box
  const char* code;  // for file and test names
};

inline constexpr std::array<WindowLanguage, 3> kWindowLanguages{{{0, "en"}, {1, "hu"}, {2, "de"}}};

// Chooses the language as the language box's change does (the box itself is
// disabled until Modify All Data is ticked).
inline void ChooseLanguage(app::TKbrn& kbrn, int index) {
  kbrn.Clan.SetItemIndex(index);
  kbrn.ClanChange();
}

}  // namespace kb::gui::testing
