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

// How an action ended: done (the programmer said so), failed (with its code and text),
// or abandoned (the run left it: a port change, a restart, a leave).
enum class ActionEnd { Ok, Failed, Abandoned };

// What the card cycle's read-back after a program or modify found: nothing read back
// (a failure, a delete, a key store, a card taken out first), or the card as sent, or not.
enum class Verify { None, Match, Mismatch };

struct PendingAction {
  StationAction action = StationAction::Program;
  store::JournalEntry entry;
  // The words of the CURRENT DATA column as they were sent (program and modify).
  std::optional<card::ReadBackWords> sent;
  // The programmer reported the action done; the read-back decides the rest.
  bool done = false;
  // A program's card went into the workfile as a new or changed record.
  bool recorded = false;
};

// The journal's verify column: "", "match", "mismatch".
[[nodiscard]] constexpr const char* JournalVerifyName(Verify verify) {
  switch (verify) {
    case Verify::None: return "";
    case Verify::Match: return "match";
    case Verify::Mismatch: return "mismatch";
  }
  return "";
}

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
