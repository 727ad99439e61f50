#include "simulation/LineSimulation.h"

#include <iostream>
#include <numeric>

namespace kb::simulation {
namespace {

// SplitMix64: the same numbers from a seed on every platform and standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }

 private:
  std::uint64_t state_;
};

struct Weighted {
  EventKind kind;
  int weight;
};

}  // namespace

LineSetup SetupForSeed(std::uint64_t seed) {
  Random random(seed * 2 + 1);
  LineSetup setup;
  setup.registry = random.Below(3) != 0;
  setup.stations = setup.registry ? 1 + random.Below(random.OneIn(4) ? 8 : 3) : 1;
  setup.oneName = setup.registry && setup.stations > 1 && random.OneIn(5);
  setup.autoProgram = !random.OneIn(4);
  setup.refuseRecordedSerial = random.OneIn(2);
  setup.discardFailedSerial = random.OneIn(3);
  setup.prefilledCards = random.OneIn(4) ? 44 + random.Below(7) : 0;
  // Drawn last, so that the seeds give the setups they gave before, each at either pace.
  setup.devicePace = random.OneIn(2);
  return setup;
}

std::vector<Event> ScheduleForSeed(std::uint64_t seed, const LineSetup& setup) {
  Random random(seed * 2 + 2);
  std::vector<Weighted> kinds = {
      {EventKind::Wait, 30},
      {EventKind::InsertBlank, 16},
      {EventKind::TakeOut, 4},
      {EventKind::InsertForeign, 2},
      {EventKind::Program, 8},
      {EventKind::GoOn, 6},
      {EventKind::Exit, 2},
      {EventKind::Kill, 3},
      {EventKind::KillInWrite, 3},
      {EventKind::Restart, 6},
      {EventKind::ProgrammerFault, 5},
      {EventKind::DiskFull, 2},
      {EventKind::InputFromFile, 1},
      {EventKind::ManualEntry, 3},
      {EventKind::EditWord, 4},
      {EventKind::InsertOldCard, 2},
      {EventKind::ModifyCardMode, 1},
      {EventKind::ModifyTo, 2},
  };
  if (setup.registry) {
    kinds.push_back({EventKind::RegistryAway, 2});
    kinds.push_back({EventKind::RegistryBack, 3});
    if (setup.slowRegistry) {
      kinds.push_back({EventKind::RegistrySlow, 2});
      kinds.push_back({EventKind::RegistryHangs, 1});
    }
  }
  const int total = std::accumulate(kinds.begin(), kinds.end(), 0,
                                    [](int sum, const Weighted& w) { return sum + w.weight; });
  const int length = 40 + random.Below(160);
  std::vector<Event> events;
  events.reserve(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    int pick = random.Below(total);
    EventKind kind = EventKind::Wait;
    for (const Weighted& w : kinds) {
      if (pick < w.weight) {
        kind = w.kind;
        break;
      }
      pick -= w.weight;
    }
    Event event{kind, random.Below(setup.stations), 0};
    switch (kind) {
      case EventKind::Wait: event.value = 100 + random.Below(random.OneIn(3) ? 9000 : 2500); break;
      case EventKind::KillInWrite: event.value = 1 + random.Below(8); break;
      case EventKind::ProgrammerFault:
        event.value = random.OneIn(2) ? 0 : 1 + random.Below(8);
        break;
      case EventKind::DiskFull: event.value = 1 + random.Below(12); break;
      case EventKind::EditWord: event.value = random.Below(256); break;
      case EventKind::RegistrySlow:
        event.value = random.OneIn(2) ? 0 : 100 * random.Below(40);
        break;
      case EventKind::InsertOldCard:
      case EventKind::ModifyTo: event.value = random.Below(1000); break;
      default: break;
    }
    events.push_back(event);
  }
  return events;
}

RunOutcome RunSchedule(const LineSetup& setup, const std::vector<Event>& events,
                       const std::function<void(LineWorld&)>& trace, RegistryBackend* backend) {
  LineWorld world(setup, backend);
  if (trace)
    world.onWindDown = [&world, &trace](const std::string& what) {
      std::cout << "  (the shift ends) " << what << "\n" << DescribeStations(world);
    };
  RunOutcome outcome;
  for (const Event& event : events) {
    world.Apply(event);
    ++outcome.eventsApplied;
    if (trace) trace(world);
    if ((outcome.violation = CheckAfterEvent(world))) return outcome;
  }
  world.WindDown();
  outcome.violation = CheckAfterShift(world);
  return outcome;
}

std::vector<std::size_t> Shrink(const LineSetup& setup, const std::vector<Event>& events,
                                const std::string& invariant, int maxRuns) {
  std::vector<std::size_t> kept(events.size());
  std::iota(kept.begin(), kept.end(), std::size_t{0});
  const auto fails = [&](const std::vector<std::size_t>& indices) {
    std::vector<Event> chosen;
    chosen.reserve(indices.size());
    for (const std::size_t i : indices) chosen.push_back(events[i]);
    const RunOutcome outcome = RunSchedule(setup, chosen);
    return outcome.violation && outcome.violation->invariant == invariant;
  };
  // Events after the one that broke the promise play no part.
  {
    const RunOutcome first = RunSchedule(setup, events);
    if (first.eventsApplied < kept.size()) kept.resize(first.eventsApplied);
  }
  int runs = 0;
  for (std::size_t chunk = std::max<std::size_t>(1, kept.size() / 2); chunk >= 1 && runs < maxRuns;
       chunk /= 2) {
    bool removed = true;
    while (removed && runs < maxRuns) {
      removed = false;
      for (std::size_t start = 0; start < kept.size() && runs < maxRuns;) {
        std::vector<std::size_t> fewer;
        fewer.reserve(kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i)
          if (i < start || i >= start + chunk) fewer.push_back(kept[i]);
        ++runs;
        if (fewer.size() < kept.size() && fails(fewer)) {
          kept = std::move(fewer);
          removed = true;
        } else {
          start += chunk;
        }
      }
    }
    if (chunk == 1) break;
  }
  return kept;
}

std::string DescribeStations(LineWorld& world) {
  std::string text = "    at " + std::to_string(world.NowMs()) + " ms";
  if (world.Setup().registry) {
    text += world.RegistryUp() ? ", registry up" : ", registry away";
    std::string reserved;
    for (const auto& [serial, row] : world.Registry().serials)
      if (row.state == line::SerialState::Reserved)
        reserved += " " + std::to_string(serial.second) + " (" + row.station + ")";
    if (!reserved.empty()) text += ", reserved:" + reserved;
  }
  text += "\n";
  for (auto& station : world.Stations()) {
    text += "    station " + std::to_string(station->index) + ": ";
    if (!station->Up()) {
      text += "down\n";
      continue;
    }
    const app::TKbrn& kbrn = *station->kbrn;
    text += "state " + std::to_string(kbrn.Run.State) + ", SER_0 " + kbrn.Ens0.Text() + ", \"" +
            kbrn.Pmsg.Caption() + "\", " + std::to_string(kbrn.Workfile.CardCount) + " cards";
    if (kbrn.Line.held) text += ", holds " + std::to_string(kbrn.Line.held->ser0);
    text += "\n";
  }
  return text;
}

std::string DescribeSetup(const LineSetup& setup) {
  std::string text = std::to_string(setup.stations) + " station(s)";
  text += setup.registry ? ", a registry" : ", no registry";
  if (setup.oneName) text += ", all with one name";
  text += setup.autoProgram ? ", auto_program" : ", PROGRAM by hand";
  if (setup.refuseRecordedSerial) text += ", refuse_recorded_serial";
  if (setup.discardFailedSerial) text += ", failed_serial=discard";
  if (setup.devicePace) text += ", pace=device";
  if (setup.prefilledCards > 0)
    text += ", " + std::to_string(setup.prefilledCards) + " cards already in the workfile";
  return text;
}

}  // namespace kb::simulation
