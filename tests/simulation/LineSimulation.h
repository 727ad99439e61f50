#pragma once
// Runs seeded schedules on a simulated line and shrinks a failing one: a run's seed
// gives its line (LineSetup) and its events, so a seed replays exactly; a failing
// schedule is cut down to the fewest events that still break the same promise.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "simulation/Invariants.h"
#include "simulation/LineWorld.h"

namespace kb::simulation {

[[nodiscard]] LineSetup SetupForSeed(std::uint64_t seed);
[[nodiscard]] std::vector<Event> ScheduleForSeed(std::uint64_t seed, const LineSetup& setup);

struct RunOutcome {
  std::optional<Violation> violation;
  std::size_t eventsApplied = 0;  // before the violation, or all of them
};

// Runs the events on a new line, checking after each and after the shift. `trace`, when
// given, is called after each event and once after the shift.
// `backend`: where the registry lives (the in-process stand-in when none is given).
[[nodiscard]] RunOutcome RunSchedule(const LineSetup& setup, const std::vector<Event>& events,
                                     const std::function<void(LineWorld&)>& trace = {},
                                     RegistryBackend* backend = nullptr);

// What each station shows: for a replay's trace.
[[nodiscard]] std::string DescribeStations(LineWorld& world);

// The events (their indices in `events`) of a shortest schedule found that still breaks
// `invariant`, by removing chunks while it does.
[[nodiscard]] std::vector<std::size_t> Shrink(const LineSetup& setup,
                                              const std::vector<Event>& events,
                                              const std::string& invariant, int maxRuns = 400);

[[nodiscard]] std::string DescribeSetup(const LineSetup& setup);

}  // namespace kb::simulation
