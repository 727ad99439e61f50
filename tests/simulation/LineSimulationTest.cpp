// The line's promises over seeded random schedules: as many seeds as the budget allows
// (KEYBURN_SIM_SECONDS, 60 by default), each a line of one to eight stations and a
// schedule of what a line meets. A failing seed is shrunk and printed with the command
// that replays it: KEYBURN_SIM_SEED=<seed> [KEYBURN_SIM_KEEP=<events>] runs that one
// alone. KEYBURN_SIM_SURVEY=1 goes on after a failure and tells, for each promise, how
// many schedules broke it and the first seed that did. The schedules make the registry
// slow and hang as well; KEYBURN_SIM_SLOW=0 leaves that out (the schedules the seeds drew
// before the registry had a thread of its own).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

#include "simulation/LineSimulation.h"

namespace kb::simulation {
namespace {

std::optional<std::uint64_t> Variable(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return std::nullopt;
  return std::strtoull(text, nullptr, 10);
}

std::vector<std::size_t> KeptEvents() {
  std::vector<std::size_t> kept;
  const char* text = std::getenv("KEYBURN_SIM_KEEP");
  if (text == nullptr) return kept;
  std::stringstream list(text);
  std::string item;
  while (std::getline(list, item, ','))
    if (!item.empty()) kept.push_back(std::stoul(item));
  return kept;
}

std::string Report(std::uint64_t seed, const LineSetup& setup, const std::vector<Event>& events,
                   const std::vector<std::size_t>& kept, const Violation& violation) {
  std::string text = "seed " + std::to_string(seed) + ": " + DescribeSetup(setup) + "\n" +
                     violation.invariant + ": " + violation.detail + "\nshortest schedule (" +
                     std::to_string(kept.size()) + " of " + std::to_string(events.size()) +
                     " events):\n";
  std::string keep;
  for (const std::size_t i : kept) {
    text += "  " + std::to_string(i) + ": " + Describe(events[i]) + "\n";
    keep += (keep.empty() ? "" : ",") + std::to_string(i);
  }
  return text + "replay: " + (setup.slowRegistry ? "" : "KEYBURN_SIM_SLOW=0 ") +
         "KEYBURN_SIM_SEED=" + std::to_string(seed) + " KEYBURN_SIM_KEEP=" + keep +
         " keyburn_tests --gtest_filter='LineSimulation.*'\n";
}

TEST(LineSimulation, SeededSchedulesKeepEveryPromise) {
  if (const auto seed = Variable("KEYBURN_SIM_SEED")) {
    LineSetup setup = SetupForSeed(*seed);
    setup.slowRegistry = Variable("KEYBURN_SIM_SLOW").value_or(1) != 0;
    const std::vector<Event> all = ScheduleForSeed(*seed, setup);
    std::vector<std::size_t> kept = KeptEvents();
    std::vector<Event> events;
    if (kept.empty()) events = all;
    for (const std::size_t i : kept) events.push_back(all.at(i));
    std::size_t next = 0;
    const RunOutcome outcome = RunSchedule(setup, events, [&](LineWorld& world) {
      std::cout << "  " << (next < events.size() ? Describe(events[next++]) : "the shift ends")
                << "\n"
                << DescribeStations(world);
    });
    EXPECT_FALSE(outcome.violation)
        << "seed " << *seed << ": " << DescribeSetup(setup) << "\n"
        << outcome.violation->invariant << ": " << outcome.violation->detail;
    return;
  }
  const auto budget = std::chrono::seconds(Variable("KEYBURN_SIM_SECONDS").value_or(60));
  const bool survey = Variable("KEYBURN_SIM_SURVEY").value_or(0) != 0;
  const std::uint64_t first = Variable("KEYBURN_SIM_FIRST_SEED").value_or(1);
  const auto start = std::chrono::steady_clock::now();
  struct Found {
    std::uint64_t firstSeed = 0;
    int schedulesBefore = 0;
    double secondsBefore = 0;
    int count = 0;
    std::string report;
  };
  std::map<std::string, Found> found;
  int schedules = 0;
  std::size_t events = 0;
  const bool slow = Variable("KEYBURN_SIM_SLOW").value_or(1) != 0;
  for (std::uint64_t seed = first; std::chrono::steady_clock::now() - start < budget; ++seed) {
    LineSetup setup = SetupForSeed(seed);
    setup.slowRegistry = slow;
    const std::vector<Event> schedule = ScheduleForSeed(seed, setup);
    const RunOutcome outcome = RunSchedule(setup, schedule);
    ++schedules;
    events += outcome.eventsApplied;
    if (!outcome.violation) continue;
    Found& f = found[outcome.violation->invariant];
    if (f.count++ == 0) {
      f.firstSeed = seed;
      f.schedulesBefore = schedules;
      f.secondsBefore =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      f.report = Report(seed, setup, schedule,
                        Shrink(setup, schedule, outcome.violation->invariant), *outcome.violation);
    }
    if (!survey) break;
  }
  std::cout << schedules << " schedules, " << events << " events, seeds " << first << " to "
            << first + static_cast<std::uint64_t>(schedules) - 1 << "\n";
  for (const auto& [invariant, f] : found) {
    std::cout << invariant << ": broken by " << f.count << " schedule(s), first by seed "
              << f.firstSeed << " (schedule " << f.schedulesBefore << ", after " << f.secondsBefore
              << " s)\n";
    ADD_FAILURE() << f.report;
  }
}

// The edges where a line once broke its promise, each as the schedule that showed it.
TEST(LineSimulation, TheEdgesWhereTheLineOnceBrokeItsPromiseHold) {
  using K = EventKind;
  const auto wait = [](int ms) { return Event{K::Wait, 0, ms}; };
  struct Case {
    const char* name;
    LineSetup setup;
    std::vector<Event> events;
  };
  const LineSetup alone{.stations = 1, .registry = true};
  const LineSetup two{.stations = 2, .registry = true};
  const Case cases[] = {
      {"two stations with one name program one serial",
       {.stations = 2, .registry = true, .oneName = true},
       {wait(5000), {K::InsertBlank, 0, 0}, {K::InsertBlank, 1, 0}, wait(9000)}},
      {"MODIFY to a serial another station programmed",
       two,
       {wait(5000),
        {K::InsertBlank, 0, 0},
        {K::InsertBlank, 1, 0},
        wait(9000),
        {K::ModifyCardMode, 0, 0},
        wait(2000),
        {K::ModifyTo, 0, 0},
        wait(4000)}},
      {"a station killed during a card, its name started in another folder",
       {.stations = 2, .registry = true, .oneName = true},
       {{K::Exit, 1, 0},
        wait(5000),
        {K::InsertBlank, 0, 0},
        wait(1500),
        {K::Kill, 0, 0},
        {K::Restart, 1, 0},
        wait(5000),
        {K::InsertBlank, 1, 0},
        wait(9000)}},
      {"a clean EXIT leaves the next card's reservation", alone, {wait(6000)}},
      {"a killed card's interrupted line reaches the registry",
       alone,
       {wait(5000),
        {K::InsertBlank, 0, 0},
        wait(1500),
        {K::Kill, 0, 0},
        wait(2000),
        {K::Restart, 0, 0},
        wait(6000)}},
      {"a kill between the journal and the outbox",
       alone,
       {wait(5000),
        {K::KillInWrite, 0, 3},
        {K::InsertBlank, 0, 0},
        wait(3000),
        {K::Restart, 0, 0},
        wait(6000)}},
      {"SER_0 FFFF read from a blank card in Modify Card, then programmed",
       {.stations = 1, .refuseRecordedSerial = true},
       {{K::InsertBlank, 0, 0},
        {K::TakeOut, 0, 0},
        wait(7900),
        {K::InsertBlank, 0, 0},
        wait(170),
        {K::InsertBlank, 0, 0},
        {K::ModifyCardMode, 0, 0},
        {K::InsertBlank, 0, 0},
        {K::ManualEntry, 0, 0},
        wait(12000),
        {K::Program, 0, 0},
        wait(9000)}},
      {"MODIFY to a serial programmed while the registry was away",
       {.stations = 1, .registry = true, .autoProgram = false},
       {wait(5300),
        {K::RegistryAway, 0, 0},
        {K::Program, 0, 0},
        wait(6000),
        {K::InsertBlank, 0, 0},
        wait(3000),
        {K::ModifyCardMode, 0, 0},
        wait(2000),
        {K::RegistryBack, 0, 0},
        {K::ModifyTo, 0, 0},
        wait(4000)}},
      {"a kill inside the outbox's write, after the journal line",
       alone,
       {wait(5000),
        {K::KillInWrite, 0, 4},
        {K::InsertBlank, 0, 0},
        wait(3000),
        {K::Restart, 0, 0},
        wait(6000)}},
  };
  for (const Case& c : cases) {
    const RunOutcome outcome = RunSchedule(c.setup, c.events);
    EXPECT_FALSE(outcome.violation)
        << c.name << ": " << outcome.violation->invariant << ": " << outcome.violation->detail;
  }
}

// Seeds a long soak found breaking the promise, each a whole schedule: a blank card
// modified to the blank serial of a card the line programmed (6361), one refusal made
// twice in a second and a kill between outbox and journal (6465), a modify judged by the
// card read before the one in the slot (9067), a modify to a serial programmed while the
// registry was away (20231), SER_0 FFFF from a card read in Modify Card programmed twice
// (20811), an unfinished card forgotten behind a refusal in the journal (32978), a serial a
// card may hold brought back by a mode change and programmed by hand (402552), F8 in the
// last half second after EXIT reserving a serial no one gives back (1001123); with a slow
// registry, a give-back put back to wait when its call was given up and sent again after
// that call had answered, undoing the next reservation of the serial (7109816, 7208366,
// 7410554).
TEST(LineSimulation, SeedsTheSoakFoundKeepEveryPromise) {
  struct Found {
    std::uint64_t seed;
    bool slowRegistry;
  };
  for (const Found found :
       {Found{6361, false}, Found{6465, false}, Found{9067, false}, Found{20231, false},
        Found{20811, false}, Found{32978, false}, Found{402552, false}, Found{1001123, false},
        Found{7109816, true}, Found{7208366, true}, Found{7410554, true}}) {
    const std::uint64_t seed = found.seed;
    LineSetup setup = SetupForSeed(seed);
    setup.slowRegistry = found.slowRegistry;
    const RunOutcome outcome = RunSchedule(setup, ScheduleForSeed(seed, setup));
    EXPECT_FALSE(outcome.violation) << "seed " << seed << ": " << outcome.violation->invariant
                                    << ": " << outcome.violation->detail;
  }
}

}  // namespace
}  // namespace kb::simulation
