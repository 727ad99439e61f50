// The cost of the window model's own work: its start-up, one tick of the
// programming run per family of states (with the simulated programmer answering on
// the virtual clock), and deriving Key1 with the Normal method.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/HcsMain.h"
#include "card/window/KeyFields.h"
#include "controls/VirtualClock.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"

namespace {

using namespace kb;

std::filesystem::path BenchDirectory() {
  static const std::filesystem::path dir = [] {
    auto path =
        std::filesystem::temp_directory_path() / ("keyburn-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return dir;
}

struct BenchWindow {
  controls::VirtualClock clock;
  controls::CountingBeeper beeper;
  sim::SimulatedProgrammer programmer{clock};
  sim::SimulatedSerialDevice port{programmer};
  std::unique_ptr<app::TKbrn> kbrn;

  BenchWindow() {
    programmer.InsertBlankCard();
    kbrn = std::make_unique<app::TKbrn>(app::Host{clock, beeper, port, BenchDirectory(), [] {}});
  }
  // Executes ticks until the run is about to execute `state`; gives the ticks run.
  int RunUntil(int state) {
    int ticks = 0;
    while (kbrn->Run.State != state && ticks < 10000) {
      clock.AdvanceTo(kbrn->Tsht.DueAtMs());
      ++ticks;
    }
    return ticks;
  }
};

void BM_WindowStartUp(benchmark::State& state) {
  for (auto _ : state) {
    BenchWindow w;
    benchmark::DoNotOptimize(w.kbrn->Tsht.DueAtMs());
  }
}
BENCHMARK(BM_WindowStartUp)->Unit(benchmark::kMicrosecond);

// Initialisation 100..113 and the card cycle up to the idle loop, per tick.
void BM_RunStepInitialisation(benchmark::State& state) {
  std::int64_t ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BenchWindow w;
    state.ResumeTiming();
    ticks += w.RunUntil(600);
  }
  state.SetItemsProcessed(ticks);
}
BENCHMARK(BM_RunStepInitialisation)->Unit(benchmark::kMicrosecond);

// The idle loop's poll (600, 601, 602), per tick.
void BM_RunStepIdlePoll(benchmark::State& state) {
  BenchWindow w;
  w.RunUntil(600);
  for (auto _ : state) w.clock.AdvanceTo(w.kbrn->Tsht.DueAtMs());
  state.SetItemsProcessed(state.iterations());
  if (w.kbrn->Run.State < 600 || w.kbrn->Run.State > 605)
    state.SkipWithError("the run left the idle loop");
}
BENCHMARK(BM_RunStepIdlePoll)->Unit(benchmark::kMicrosecond);

// A whole program action (300..321) and the card cycle after it, per tick; the
// workfile save inside it writes two files to disk.
void BM_RunStepProgramCycle(benchmark::State& state) {
  BenchWindow w;
  w.RunUntil(600);
  std::int64_t ticks = 0;
  for (auto _ : state) {
    w.kbrn->Run.PendingRequest = kb::programmer::Request::Program;
    ticks += w.RunUntil(300);
    ticks += w.RunUntil(600);
  }
  state.SetItemsProcessed(ticks);
}
BENCHMARK(BM_RunStepProgramCycle)->Unit(benchmark::kMicrosecond);

void BM_GenerateKey1Normal(benchmark::State& state) {
  BenchWindow w;
  w.RunUntil(600);
  w.kbrn->Ckg1.SetItemIndex(2);
  for (auto _ : state) card::GenerateKey1(*w.kbrn);
}
BENCHMARK(BM_GenerateKey1Normal)->Unit(benchmark::kMicrosecond);

}  // namespace
