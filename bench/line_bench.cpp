// The serial registry of a line of stations on a local PostgreSQL server (its own,
// started by the benchmark, on a Unix socket, committing to the disk as a real one does):
// what one card costs a station (its reservation, the two attempts of the journal and the
// result), with the median and the 99th percentile per card, each step alone to show where
// the time goes, and eight stations at once against the one server. The target is under
// 5 ms per card (median).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "line/RegistryLink.h"
#include "line/SerialRegistry.h"
#include "line/posix/PostgresServer.h"

namespace {

using kb::line::Attempt;
using kb::line::SerialRegistry;
using Clock = std::chrono::steady_clock;

kb::testing::PostgresServer& Server() {
  // LINE_BENCH_NO_FSYNC=1: a server that does not wait for the disk, to show the rest.
  static kb::testing::PostgresServer server(std::getenv("LINE_BENCH_NO_FSYNC") == nullptr);
  return server;
}

Attempt TypicalAttempt(std::int64_t seq, const char* result, std::uint16_t ser0) {
  Attempt attempt;
  attempt.seq = seq;
  attempt.time = "2026-12-16T10:20:15+01:00";
  attempt.entry.action = "program";
  attempt.entry.result = result;
  attempt.entry.verify = std::string(result) == "ok" ? "match" : "";
  attempt.entry.ser0 = std::to_string(ser0);
  attempt.entry.ser1 = "0042";
  attempt.entry.config = "12A0";
  attempt.entry.key1Method = "Secure Decrypted";
  attempt.entry.key2Method = "Normal";
  attempt.entry.key1Check = "1FD0";
  attempt.entry.key2Check = "4DF7";
  attempt.entry.workfile = "Newfile";
  attempt.entry.port = "COM2";
  return attempt;
}

// Each benchmark's stations take serials with SER_1 of their own, so that runs do not
// run out of SER_0.
std::uint16_t NextSer1() {
  static std::uint16_t ser1 = 0x1000;
  return ser1++;
}

// One card as a station with advance_serial does it: the outcome (the serial marked
// programmed), the card's two journal lines and the next serial's reservation, in one
// transaction.
void OneCard(SerialRegistry& registry, std::uint16_t& ser0, std::uint16_t ser1, std::int64_t& seq) {
  const std::int64_t started = ++seq;
  const std::int64_t outcome = ++seq;
  ser0 = registry
             .SendAndReserveNext(
                 {{kb::line::Settlement::Kind::Programmed,
                   {ser0, ser1},
                   {"12A0", "Secure Decrypted", "Normal", "1FD0", "4DF7"}}},
                 {TypicalAttempt(started, "started", ser0), TypicalAttempt(outcome, "ok", ser0)},
                 ser0, ser1, false, {})
             .value_or(0);
}

// The same card in two transactions, as stations did before: the outcome with the journal
// lines, then the reservation. Measured beside the one above, on the same disk at the same
// time, since the disk's speed here changes from minute to minute.
void OneCardTwoCommits(SerialRegistry& registry, std::uint16_t& ser0, std::uint16_t ser1,
                       std::int64_t& seq) {
  const std::int64_t started = ++seq;
  const std::int64_t outcome = ++seq;
  registry.Send({{kb::line::Settlement::Kind::Programmed,
                  {ser0, ser1},
                  {"12A0", "Secure Decrypted", "Normal", "1FD0", "4DF7"}}},
                {TypicalAttempt(started, "started", ser0), TypicalAttempt(outcome, "ok", ser0)});
  ser0 = registry.ReserveNextAbove(ser0, ser1, false, {}).value_or(0);
}

// Median and 99th percentile of the calls timed, in ms; with threads, the mean of the
// threads' own.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["p50_ms"] =
      benchmark::Counter(micros[micros.size() / 2] / 1000.0, benchmark::Counter::kAvgThreads);
  state.counters["p99_ms"] = benchmark::Counter(micros[micros.size() * 99 / 100] / 1000.0,
                                                benchmark::Counter::kAvgThreads);
}

template <void (*Card)(SerialRegistry&, std::uint16_t&, std::uint16_t, std::int64_t&)>
void BM_ReservationAndResultPerCard(benchmark::State& state) {
  if (!Server().Missing().empty()) return state.SkipWithError(Server().Missing().c_str());
  const std::string station = "S" + std::to_string(state.thread_index());
  SerialRegistry registry(Server().Connection(), station);
  if (!registry.Connect()) return state.SkipWithError(registry.Reason().c_str());
  // Each thread's station its own SER_1; a run goes on above the serials of the runs
  // before it.
  const std::uint16_t ser1 = static_cast<std::uint16_t>(0x2000 + state.thread_index());
  std::uint16_t ser0 = registry.ReserveNextAbove(0, ser1, false, {}).value_or(0);
  std::int64_t seq = registry.LastAttemptNumber().value_or(0);
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    Card(registry, ser0, ser1, seq);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    if (ser0 == 0) {
      state.SkipWithError("no serial left");
      break;
    }
  }
  state.counters["cards_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  ReportPercentiles(state, micros);
}
// One station; then eight at once, each its own connection (the rate is the sum). Each
// way is run twice, in turns, so that a change in the disk's speed shows.
void OneCommit(benchmark::State& state) { BM_ReservationAndResultPerCard<OneCard>(state); }
void TwoCommits(benchmark::State& state) {
  BM_ReservationAndResultPerCard<OneCardTwoCommits>(state);
}
BENCHMARK(OneCommit)->Name("BM_ReservationAndResultPerCard")->Iterations(2000)->UseRealTime();
BENCHMARK(TwoCommits)->Name("BM_TwoCommitsPerCard")->Iterations(2000)->UseRealTime();
BENCHMARK(OneCommit)->Name("BM_ReservationAndResultPerCard")->Iterations(2000)->UseRealTime();
BENCHMARK(TwoCommits)->Name("BM_TwoCommitsPerCard")->Iterations(2000)->UseRealTime();
BENCHMARK(OneCommit)
    ->Name("BM_ReservationAndResultPerCard")
    ->Threads(8)
    ->Iterations(500)
    ->UseRealTime();
BENCHMARK(TwoCommits)->Name("BM_TwoCommitsPerCard")->Threads(8)->Iterations(500)->UseRealTime();

// The same card as a station makes it now: posted to the registry's own thread, its
// answer taken by the window's thread (the hand-over both ways on top of the call).
void BM_PerCardThroughTheRegistrysThread(benchmark::State& state) {
  if (!Server().Missing().empty()) return state.SkipWithError(Server().Missing().c_str());
  const std::uint16_t ser1 = NextSer1();
  kb::line::ThreadedLink link([ser1] {
    return std::make_unique<SerialRegistry>(Server().Connection(), "T" + std::to_string(ser1));
  });
  std::uint16_t ser0 = 0x1000;
  std::int64_t seq = 0;
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    link.Post([&ser0, &seq, ser1](kb::line::Registry& registry) -> kb::line::Delivery {
      OneCard(static_cast<SerialRegistry&>(registry), ser0, ser1, seq);
      return {};
    });
    while (link.TakeAnswers() == 0) (void)link.AwaitAnswer(std::chrono::seconds(5));
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  ReportPercentiles(state, micros);
}
BENCHMARK(BM_PerCardThroughTheRegistrysThread)->Iterations(2000)->UseRealTime();

// The disk alone: 8 kB written and flushed (fdatasync) in a file beside the server's, as a
// commit makes the server do. What a card cannot go below on this disk.
void BM_DiskFlush(benchmark::State& state) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "keyburn-flush-XXXXXX").string();
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return state.SkipWithError("no temporary file");
  const std::vector<char> page(8192, 'k');
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (pwrite(fd, page.data(), page.size(), 0) != static_cast<ssize_t>(page.size()) ||
        fdatasync(fd) != 0) {
      state.SkipWithError("the file cannot be written");
      break;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  close(fd);
  unlink(name.data());
  ReportPercentiles(state, micros);
}
BENCHMARK(BM_DiskFlush)->Iterations(2000)->UseRealTime();

// Where the time goes: each step alone.
void BM_Step(benchmark::State& state) {
  if (!Server().Missing().empty()) return state.SkipWithError(Server().Missing().c_str());
  SerialRegistry registry(Server().Connection(), "Steps");
  if (!registry.Connect()) return state.SkipWithError(registry.Reason().c_str());
  const std::uint16_t ser1 = NextSer1();
  std::uint16_t ser0 = 0;
  std::int64_t seq = registry.LastAttemptNumber().value_or(0);
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0: ser0 = registry.ReserveNextAbove(ser0, ser1, false, {}).value_or(0); break;
      case 1: {
        state.PauseTiming();
        ser0 = registry.ReserveNextAbove(ser0, ser1, false, {}).value_or(0);
        state.ResumeTiming();
        registry.MarkProgrammed(ser0, ser1, {"12A0", "Normal", "Normal", "1FD0", "4DF7"});
        break;
      }
      case 2: registry.Record({TypicalAttempt(++seq, "ok", 1)}); break;
      case 3: benchmark::DoNotOptimize(registry.Reserve(1, ser1)); break;
      default: break;
    }
  }
}
// 0: the next serial reserved; 1: a card marked programmed; 2: one attempt recorded;
// 3: a serial this station holds asked for again (a round trip that changes nothing).
BENCHMARK(BM_Step)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1000);

void BM_Connect(benchmark::State& state) {
  if (!Server().Missing().empty()) return state.SkipWithError(Server().Missing().c_str());
  for (auto _ : state) {
    SerialRegistry registry(Server().Connection(), "Connect");
    if (!registry.Connect()) return state.SkipWithError(registry.Reason().c_str());
  }
}
BENCHMARK(BM_Connect)->Iterations(50);

}  // namespace
