// A batch of blank cards programmed by card swaps (advance_serial and auto_program, in
// Manual Entry) with the simulated programmer on the virtual clock, at [station]
// the fixed pace and the device's pace, for a programmer that programs a card in 1.2 s and one
// that does it in 0.2 s (its other commands take their usual time: a card read 40 ms).
//
// The operator is as fast as can be: as soon as a card has been read back and the run is
// idle the card is taken out, and as soon as the panel asks for one the next is put in.
// A card's time is the virtual time from one card read back to the next, plus Keyburn's
// own work (the real time the ticks and the workfile saves took, which a station adds to
// the virtual time). It is split into
//   device:  the programmer's own time, its work on every command and the bytes on the
//            wire both ways, for every command the card's time holds;
//   line:    the waits the run adds on top (the fixed delays, or the polls' granularity);
//   keyburn: Keyburn's own work.
// Counters: ms_per_card, cards_per_hour, device_pct, line_pct, keyburn_pct, and
// vs_fixed (cards per hour over those at the fixed pace with the same programmer). The
// target: with the 1.2 s programmer, pace=device gives at least 3 times the cards per
// hour at the fixed pace.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "app/HcsMain.h"
#include "controls/VirtualClock.h"
#include "programmer/Protocol.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"
#include "support/TempDir.h"

namespace {

using namespace kb;
using Sim = sim::SimulatedProgrammer;

constexpr int kCards = 20;

struct Batch {
  testing::TempDir dir;
  controls::VirtualClock clock;
  controls::CountingBeeper beeper;
  Sim programmer{clock};
  sim::SimulatedSerialDevice port{programmer};
  std::unique_ptr<app::TKbrn> kbrn;

  Batch(app::Pace pace, int programMs) {
    programmer.SetWorkingMs(programmer::command::kProgramCard, programMs);
    programmer.InsertBlankCard();
    kbrn = std::make_unique<app::TKbrn>(app::Host{clock, beeper, port, dir.Path(), [] {}});
    kbrn->Station.options = {.advanceSerial = true, .autoProgram = true, .pace = pace};
    kbrn->RGem.Click(1);  // Manual Entry
    Until([this] { return kbrn->Run.State == 600; });
    kbrn->Ens1.SetText("0042");
    kbrn->Ens0.SetText("1000");
    // The first card is not blank once it is programmed: start with the slot empty.
    programmer.RemoveCard();
    Until([this] { return kbrn->Pmsg.Caption() == "INSERT CARD, PLEASE"; });
  }

  // Runs the ticks until `done`; false when it does not come within a minute.
  template <typename Done>
  bool Until(Done done) {
    const std::int64_t limit = clock.NowMs() + 60000;
    while (!done()) {
      if (clock.NowMs() > limit || !kbrn->Tsht.Running()) return false;
      clock.AdvanceTo(kbrn->Tsht.DueAtMs());
    }
    return true;
  }

  // One card: put in, programmed by itself, read back, taken out. False on a failure.
  bool OneCard() {
    const int good = kbrn->Station.counters.Good();
    programmer.InsertBlankCard();
    // Done once the card cycle has read it back and the run is idle.
    if (!Until([&] { return kbrn->Station.counters.Good() > good && kbrn->Run.State == 600; }))
      return false;
    programmer.RemoveCard();
    return Until([this] { return kbrn->Pmsg.Caption() == "INSERT CARD, PLEASE"; });
  }

  // The programmer's own time for the commands it took from `fromMs` on.
  double DeviceMsSince(std::int64_t fromMs) {
    double us = 0;
    for (const sim::CommandRecord& record : programmer.CommandHistory()) {
      if (record.atMs < fromMs) continue;
      const char command = record.command;
      us += static_cast<double>(Sim::ByteOffsetUs(1 + programmer::FrameLengthAfter(command)) +
                                Sim::ByteOffsetUs(programmer::ReplyLength(command)));
      us += 1000.0 * programmer.WorkingMs(command);
    }
    return us / 1000;
  }
};

struct Figures {
  double msPerCard = 0;
  double cardsPerHour = 0;
};
// Cards per hour at the fixed pace, by program time, for vs_fixed.
std::map<int, double>& FixedPaceCardsPerHour() {
  static std::map<int, double> figures;
  return figures;
}

void BM_Batch(benchmark::State& state) {
  const auto pace = state.range(0) == 0 ? app::Pace::Fixed : app::Pace::Device;
  const int programMs = static_cast<int>(state.range(1));
  double virtualMs = 0;
  double deviceMs = 0;
  double keyburnMs = 0;
  std::int64_t cards = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Batch batch(pace, programMs);
    state.ResumeTiming();
    const std::int64_t start = batch.clock.NowMs();
    const auto before = std::chrono::steady_clock::now();
    for (int card = 0; card < kCards; ++card)
      if (!batch.OneCard()) {
        state.SkipWithError("a card was not programmed");
        return;
      }
    keyburnMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count();
    state.PauseTiming();
    virtualMs += static_cast<double>(batch.clock.NowMs() - start);
    deviceMs += batch.DeviceMsSince(start);
    cards += kCards;
    state.ResumeTiming();
  }
  const double perCard = (virtualMs + keyburnMs) / static_cast<double>(cards);
  const double cardsPerHour = 3600.0 * 1000.0 / perCard;
  const double device = deviceMs / static_cast<double>(cards);
  const double keyburn = keyburnMs / static_cast<double>(cards);
  state.counters["ms_per_card"] = perCard;
  state.counters["cards_per_hour"] = cardsPerHour;
  state.counters["device_pct"] = 100.0 * device / perCard;
  state.counters["keyburn_pct"] = 100.0 * keyburn / perCard;
  state.counters["line_pct"] = 100.0 * (perCard - device - keyburn) / perCard;
  if (pace == app::Pace::Fixed) FixedPaceCardsPerHour()[programMs] = cardsPerHour;
  if (const auto fixed = FixedPaceCardsPerHour().find(programMs);
      fixed != FixedPaceCardsPerHour().end())
    state.counters["vs_fixed"] = cardsPerHour / fixed->second;
  state.SetLabel(std::string(pace == app::Pace::Fixed ? "fixed pace" : "device pace") +
                 ", program " + std::to_string(programMs) + " ms");
}
// Each run at the fixed pace comes before the one at the device's pace with the same programmer.
BENCHMARK(BM_Batch)
    ->ArgNames({"device_pace", "program_ms"})
    ->Args({0, 1200})
    ->Args({1, 1200})
    ->Args({0, 200})
    ->Args({1, 200})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
