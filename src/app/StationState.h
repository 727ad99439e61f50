#pragma once
// The production station's state on the window model: its options, this session's
// counters, the card action in progress, what the card cycle saw of the slot, why
// programming on insertion stopped, and the journal's writer. The station's steps in
// the run (programmer/window/Station.h) change it; the message panel reads the journal
// and the stop, and the Station window the options and the counters.

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/StationOptions.h"
#include "programmer/AutoProgramStop.h"
#include "programmer/PendingAction.h"
#include "programmer/SessionCounters.h"
#include "store/Journal.h"

namespace kb::app {

struct StationState {
  // The station's options; start-up reads them from Keyburn.ini.
  StationOptions options;
  // Keyburn.ini was there but not read at start: the Station window keeps it aside
  // before it writes its own.
  bool optionsFileNotRead = false;
  // This session's counts of good and failed card actions and verify mismatches.
  programmer::SessionCounters counters;
  // The card action or key store in progress, until its journal line is written.
  std::optional<programmer::PendingAction> pending;
  // The card cycle saw the slot go from empty to a card; the card read next is new.
  bool cardAppeared = false;
  // Automatic programming stopped until the operator acknowledges it (F8).
  programmer::AutoProgramStop autoStop;
  // The journal's writer, with the lines the disk has refused so far.
  store::JournalWriter journal;
  // Serial numbers (SER_0, SER_1) sent to a card whose outcome is unknown: a program
  // that a kill cut short, one the programmer never answered, one left as it went out.
  // The card may hold them, so the batch never sends them again.
  std::set<std::pair<std::uint16_t, std::uint16_t>> mayHold;
};

}  // namespace kb::app
