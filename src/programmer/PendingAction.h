#pragma once
// The card action or key store that the run is carrying out, as the journal will
// record it. It is opened when the action starts, filled in as the action
// proceeds (the words sent), and written once its outcome is known: at once for a
// failure, a delete and a key store; after the card cycle has read the card back for a
// program or modify that the programmer reported done, so that the line can say
// whether the card holds what was sent.

#include <optional>

#include "card/CardImage.h"
#include "card/ReadBack.h"
#include "programmer/ActionOutcome.h"
#include "store/Journal.h"

namespace kb::programmer {

struct PendingAction {
  StationAction action = StationAction::Program;
  // The journal's columns known so far: the words, key methods and check values sent,
  // the workfile and the port. Its result and verify are written from the outcome.
  store::JournalEntry entry;
  // The words of the CURRENT DATA column as they were sent (program and modify).
  std::optional<card::ReadBackWords> sent;
  // The chip's twenty words as the frame took them (program and modify): what the
  // workfile records once the card is done.
  std::optional<card::ChipWords> chipWords;
  // The programmer reported the action done; the read-back decides the rest.
  bool done = false;
  // A program's card went into the workfile as a new or changed record.
  bool recorded = false;
};

}  // namespace kb::programmer
