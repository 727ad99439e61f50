// Appending one line to the journal in a scratch directory, as the run does after
// every card action and key store: open for appending, one write, the flush to the
// disk, close. The target is under 2 ms per line with the flush.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "store/Journal.h"
#include "support/TempDir.h"

namespace {

using kb::testing::TempDir;
using namespace kb::store;

JournalEntry TypicalEntry() {
  JournalEntry entry;
  entry.time = {2026, 12, 14, 10, 20, 15};
  entry.utcOffsetMinutes = 60;
  entry.action = "program";
  entry.result = "ok";
  entry.verify = "match";
  entry.ser0 = "1239";
  entry.ser1 = "0042";
  entry.config = "12A0";
  entry.key1Method = "Secure Decrypted";
  entry.key2Method = "Normal";
  entry.key1Check = "1FD0";
  entry.key2Check = "4DF7";
  entry.workfile = "Newfile";
  entry.port = "COM2";
  return entry;
}

void BM_AppendJournalLine(benchmark::State& state) {
  TempDir dir;
  const JournalEntry entry = TypicalEntry();
  JournalWriter journal;
  for (auto _ : state) {
    const JournalAppend result = journal.Append(dir.Path(), entry);
    if (!result.written.Ok()) state.SkipWithError(result.written.error.c_str());
  }
}
BENCHMARK(BM_AppendJournalLine)->Unit(benchmark::kMicrosecond);

}  // namespace
