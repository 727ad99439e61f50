#pragma once
// What a line of stations promises, checked on a simulated line (LineWorld) after every
// event and once more when the shift has ended. Each check gives the first broken
// promise it finds, or nothing.
//
// After every event:
//   OneSerialOneChip   no two of the line's cards carry one serial number
//   NeverSentAgain     no frame carries a serial number that a card already got
//   EveryCardTraced    every card a programmer wrote is in its station's workfile or
//                      journal (on the disk once the process is gone)
//   JournalTellsTruth  every "ok" a journal gives a program matches a card written with it
//   NoKeyOutside       no key of any card in a journal, an outbox or the registry
//   TicksGoOn          every running station's run has its next tick due soon, and no
//                      call to the registry held its window
// When the shift has ended (every station left by EXIT, the registry up), those and:
//   RegistryHoldsCards every card's serial number is held in the registry, by the
//                      station that wrote it
//   AttemptsExactlyOnce every journal line is in the registry once, and no line is there
//                      that no journal has (unless a kill took it from a journal the disk
//                      was refusing)
//   NoReservationLeft  no reservation outlives EXIT unless a card may hold its serial
//
// The operator's own choices are not the line's: serial numbers typed in by hand and
// cards of another product are left out.

#include <optional>
#include <string>

#include "simulation/LineWorld.h"

namespace kb::simulation {

struct Violation {
  std::string invariant;
  std::string detail;
};

[[nodiscard]] std::optional<Violation> CheckAfterEvent(LineWorld& world);
[[nodiscard]] std::optional<Violation> CheckAfterShift(LineWorld& world);

}  // namespace kb::simulation
