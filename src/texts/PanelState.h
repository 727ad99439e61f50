#pragma once
// What the message panel keeps besides the text it shows: the whole story behind that
// text (its hint), the notices raised before the run's first card that it shows again
// later, and how many idle polls a notice still stands. One instance, on the window
// model; only the message panel's operations (texts/window/MessagePanel) change it.

#include <deque>
#include <string>
#include <utility>

namespace kb::texts {

struct PanelState {
  // The whole text of the last message the panel showed, which its hint holds.
  std::string Detail;
  // Notices raised at start-up (the window's first messages would hide them at once),
  // shown one after the other from the run's first blank status text: each its panel
  // text and its detail.
  std::deque<std::pair<std::string, std::string>> PendingNotices;
  // Idle polls until a notice clears itself.
  int NoticeCountdown = 0;
};

}  // namespace kb::texts
