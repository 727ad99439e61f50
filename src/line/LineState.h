#pragma once
// What a station on a line keeps about the serial registry it shares: the registry
// (none when [line] registry is empty), the attempts it has still to send, the
// reservation it holds for the serial number in the entry fields, and the outcomes the
// registry could not be told yet.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "line/Outbox.h"
#include "line/Registry.h"

namespace kb::line {

struct LineState {
  std::unique_ptr<Registry> registry;
  Outbox outbox;
  // The reservation this station holds and has not programmed yet.
  std::optional<Serial> held;
  // Outcomes the registry has still to learn; sent with the attempts.
  std::vector<Settlement> unsettled;
  // While the registry is away: when the station tries it again (clock milliseconds).
  std::int64_t retryAtMs = 0;
  // The highest attempt number the registry held when last asked.
  std::int64_t registryLast = 0;
  // Reservations left by an earlier run of this station have been settled.
  bool leftSettled = false;
  // An action's end is being written: what it tells the registry waits for its close,
  // so that its outcome, its journal lines and the next serial's reservation share one
  // commit.
  bool holdSends = false;
  // advance_serial could not move SER_0 on from this value while the registry was away.
  std::optional<std::uint16_t> advanceFrom;
  // The run has closed to leave the program and given back what it held: nothing is
  // reserved any more (an F8 in its last half second moves SER_0 without the registry).
  bool left = false;

  [[nodiscard]] bool On() const { return registry != nullptr; }
  [[nodiscard]] bool Away() const { return registry != nullptr && !registry->Connected(); }
};

// How often a station whose registry is away tries it again.
inline constexpr std::int64_t kRegistryRetryMs = 5000;

// The computer's name, for a station that is given none: COMPUTERNAME (Windows),
// HOSTNAME, the kernel's host name, or "station".
[[nodiscard]] std::string ComputerName();

}  // namespace kb::line
