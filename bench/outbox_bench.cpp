// The line's outbox while the registry is away, in a scratch directory: one attempt added
// with 0, 10,000 and 100,000 attempts waiting (the time should not grow with them), and a
// start that reads an outbox of 200,000 waiting attempts.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "TypicalEntry.h"
#include "line/Outbox.h"
#include "store/AtomicFile.h"
#include "store/Journal.h"
#include "support/TempDir.h"

namespace {

using kb::testing::TempDir;
using namespace kb;

using kb::bench::TypicalEntry;

// An outbox file with `waiting` attempts, written whole as a station writes it when it
// compacts (and as every earlier version wrote it).
void WriteOutbox(const TempDir& dir, std::size_t waiting) {
  const std::string line = store::FormatJournalLine(TypicalEntry());
  std::string text = "last_seq=" + std::to_string(waiting) + "\r\nid=0123456789abcdef\r\n";
  text.reserve(text.size() + waiting * (line.size() + 8));
  for (std::size_t seq = 1; seq <= waiting; ++seq) text += std::to_string(seq) + ',' + line;
  const store::WriteResult written =
      store::WriteFileAtomically(dir.Path() / std::string(line::kOutboxFileName), text);
  if (!written.Ok()) throw std::runtime_error(written.error);
}

// One Add, the registry away; the attempt is sent (outside the timing) so that as many
// wait at every turn.
void BM_OutboxAdd(benchmark::State& state) {
  const TempDir dir;
  WriteOutbox(dir, static_cast<std::size_t>(state.range(0)));
  line::Outbox outbox;
  outbox.Load(dir.Path());
  if (outbox.Waiting().size() != static_cast<std::size_t>(state.range(0)))
    state.SkipWithError("the outbox did not load");
  const store::JournalEntry entry = TypicalEntry();
  for (auto _ : state) {
    const store::WriteResult added = outbox.Add(entry);
    state.PauseTiming();
    const store::WriteResult sent = outbox.Sent(1);
    state.ResumeTiming();
    if (!added.Ok() || !sent.Ok()) state.SkipWithError("the outbox could not be written");
  }
}
BENCHMARK(BM_OutboxAdd)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_OutboxLoad(benchmark::State& state) {
  const TempDir dir;
  WriteOutbox(dir, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    line::Outbox outbox;
    outbox.Load(dir.Path());
    if (outbox.Waiting().size() != static_cast<std::size_t>(state.range(0)))
      state.SkipWithError("the outbox did not load");
    benchmark::DoNotOptimize(outbox.Waiting().data());
  }
}
BENCHMARK(BM_OutboxLoad)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
