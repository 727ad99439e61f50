#pragma once
// The card action or key store that the run is carrying out, as the journal will
// record it. It is opened when the action starts, filled in as the action
// proceeds (the words sent, the result), and written once its outcome is known: at
// once for a failure, a delete and a key store; after the card cycle has read the
// card back for a program or modify that the programmer reported done, so that the
// line can say whether the card holds what was sent.

#include <optional>

#include "card/ReadBack.h"
#include "store/Journal.h"

namespace kb::programmer {

enum class StationAction { Program, Modify, Delete, StoreKeys };

struct PendingAction {
  StationAction action = StationAction::Program;
  store::JournalEntry entry;
  // The words of the CURRENT DATA column as they were sent (program and modify).
  std::optional<card::ReadBackWords> sent;
  // The programmer reported the action done; the read-back decides the rest.
  bool done = false;
};

// "program", "modify", "delete", "store keys".
[[nodiscard]] constexpr const char* JournalActionName(StationAction action) {
  switch (action) {
    case StationAction::Program: return "program";
    case StationAction::Modify: return "modify";
    case StationAction::Delete: return "delete";
    case StationAction::StoreKeys: return "store keys";
  }
  return "";
}

// Whether the action changes a card (and so counts in the session counters).
[[nodiscard]] constexpr bool IsCardAction(StationAction action) {
  return action != StationAction::StoreKeys;
}

}  // namespace kb::programmer
