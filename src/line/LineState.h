#pragma once
// What a station on a line keeps about the serial registry it shares: the link to the
// registry (none when [line] registry is empty), the attempts it has still to send, the
// reservation it holds for the serial number in the entry fields, the outcomes the
// registry could not be told yet, and the calls it waits for.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "line/Outbox.h"
#include "line/Registry.h"
#include "line/RegistryLink.h"

namespace kb::line {

struct LineState {
  // The registry, reached through its own thread; none without [line] registry.
  std::unique_ptr<RegistryLink> link;
  std::string station;  // this station's name in the registry
  Outbox outbox;
  // The reservation this station holds and has not programmed yet.
  std::optional<Serial> held;
  // Outcomes the registry has still to learn; sent with the attempts.
  std::vector<Settlement> unsettled;
  // While the registry is away: when the station tries it again (clock milliseconds).
  std::int64_t retryAtMs = 0;
  // The highest attempt number the registry held when last asked.
  std::int64_t registryLast = 0;
  // Reservations left by an earlier run of this station have been settled (or the
  // registry is being asked about them).
  bool leftSettled = false;
  bool settlingLeft = false;
  // An action's end is being written: what it tells the registry waits for its close,
  // so that its outcome, its journal lines and the next serial's reservation share one
  // commit.
  bool holdSends = false;
  // advance_serial could not move SER_0 on from this value while the registry was away.
  std::optional<std::uint16_t> advanceFrom;
  // The run has closed to leave the program and given back what it held: nothing is
  // reserved any more (an F8 in its last half second moves SER_0 without the registry).
  bool left = false;

  // What the station knows of the registry from its last answer (or its silence).
  bool away = false;
  std::string reason;  // why it is away, the password masked
  // The calls posted and not answered yet: each one's number, its deadline (clock
  // milliseconds) and what the station does when that passes first.
  struct Call {
    std::uint64_t number = 0;
    std::int64_t deadlineMs = 0;
    bool reserves = false;  // the entry fields' serial waits for its answer
    std::function<void()> unanswered;
  };
  std::vector<Call> calls;
  std::uint64_t lastCall = 0;
  // A send is on its way; the outcomes that calls on their way carry.
  bool sending = false;
  std::vector<Settlement> settling;
  // Serials whose give-back went out in a call that was given up: it may still reach
  // the registry, so the station does not take them up again until that call answers.
  std::vector<Serial> releasesInDoubt;
  // Give-backs posted, each with the number of the call that carried it: a reservation
  // asked for before that call may have been undone by it, so its answer is not taken.
  std::vector<std::pair<Serial, std::uint64_t>> releasesPosted;
  // A blank card appeared while a reservation was awaited: programmed when it comes.
  bool programWhenAnswered = false;

  [[nodiscard]] bool On() const { return link != nullptr; }
  [[nodiscard]] bool Away() const { return link != nullptr && away; }
  // A reservation is awaited: PROGRAM and programming on insertion wait for it.
  [[nodiscard]] bool Reserving() const {
    return std::any_of(calls.begin(), calls.end(), [](const Call& call) { return call.reserves; });
  }
};

// How long the station waits for any answer of the registry before it counts the
// registry as away (clock milliseconds).
inline constexpr std::int64_t kRegistryDeadlineMs = 3000;
// The most attempts one send carries: a long backlog goes in several transactions.
inline constexpr std::size_t kSendBatch = 2000;

// How often a station whose registry is away tries it again.
inline constexpr std::int64_t kRegistryRetryMs = 5000;

// The computer's name, for a station that is given none: COMPUTERNAME (Windows),
// HOSTNAME, the kernel's host name, or "station".
[[nodiscard]] std::string ComputerName();

}  // namespace kb::line
