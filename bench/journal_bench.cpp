// Appending one line to the journal in a scratch directory, as the run does after
// every card action and key store: open for appending, one write, the flush to the
// disk, close. The target is under 2 ms per line with the flush.
//
// The search for the serials a card may hold, which every start and OPEN makes, in a
// month of 1,000 and of 1,000,000 lines, for a workfile that is in the journal and for a
// new one that is not: its first call (which makes the journal's index), a later call
// with a few lines appended (which must cost the same in either month), and the call
// that finds enough lines appended to rewrite the index; then the search for an action
// left unfinished, which follows it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "TypicalEntry.h"
#include "store/AtomicFile.h"
#include "store/Journal.h"
#include "store/JournalRecovery.h"
#include "support/TempDir.h"

namespace {

using kb::testing::TempDir;
using namespace kb::store;

using kb::bench::TypicalEntry;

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

namespace fs = std::filesystem;

constexpr const char* kMonth = "Journal-2026-12.csv";
// A workfile holds 50 cards; each is journalled started, then done.
constexpr int kCardsPerWorkfile = 50;

std::string BatchName(int batch) { return "Batch " + std::to_string(batch); }

// The lines of one card action of `workfile`.
std::string CardLines(const std::string& workfile, int card) {
  JournalEntry entry = TypicalEntry();
  char ser0[8];
  std::snprintf(ser0, sizeof ser0, "%04X", card & 0xFFFF);
  entry.ser0 = ser0;
  entry.workfile = workfile;
  entry.result = "started";
  std::string lines = FormatJournalLine(entry);
  entry.result = "ok";
  return lines + FormatJournalLine(entry);
}

// A month of `lines` lines: batch after batch of 50 cards.
const std::string& Month(int lines) {
  static std::map<int, std::string> months;
  std::string& month = months[lines];
  if (month.empty()) {
    month = kJournalHeader;
    for (int line = 0; line < lines; line += 2)
      month += CardLines(BatchName(line / (2 * kCardsPerWorkfile)), line / 2);
  }
  return month;
}

// The open workfile: a batch from the middle of the month, or a new one.
std::string OpenWorkfile(const benchmark::State& state) {
  return state.range(1) != 0 ? BatchName(static_cast<int>(state.range(0)) / 200) : "New batch";
}

void Search(const fs::path& dir, const std::string& workfile) {
  benchmark::DoNotOptimize(SerialsCardsMayHold(dir, workfile).size());
}

void BM_SerialsCardsMayHoldFirst(benchmark::State& state) {
  TempDir dir;
  const std::string workfile = OpenWorkfile(state);
  if (!WriteFileAtomically(dir.Path() / kMonth, Month(static_cast<int>(state.range(0)))).Ok())
    state.SkipWithError("cannot write the journal");
  fs::path index = dir.Path() / kMonth;
  index += ".index";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(index);
    state.ResumeTiming();
    Search(dir.Path(), workfile);
  }
}

// Journal bytes as the month's index leaves them after its first call, then `appended`.
void Restore(const fs::path& dir, std::size_t size, const std::string& appended) {
  fs::resize_file(dir / kMonth, size);
  if (!appended.empty()) (void)AppendJournalLine(dir, kMonth, appended);
}

void BM_SerialsCardsMayHoldLater(benchmark::State& state) {
  TempDir dir;
  const std::string workfile = OpenWorkfile(state);
  const std::string& month = Month(static_cast<int>(state.range(0)));
  if (!WriteFileAtomically(dir.Path() / kMonth, month).Ok())
    state.SkipWithError("cannot write the journal");
  Search(dir.Path(), workfile);
  // The next cards of the open workfile.
  const std::string appended = CardLines(workfile, 0xF000) + CardLines(workfile, 0xF001);
  for (auto _ : state) {
    state.PauseTiming();
    Restore(dir.Path(), month.size(), appended);
    state.ResumeTiming();
    Search(dir.Path(), workfile);
  }
}

void BM_SerialsCardsMayHoldRewrite(benchmark::State& state) {
  TempDir dir;
  const std::string workfile = OpenWorkfile(state);
  const std::string& month = Month(static_cast<int>(state.range(0)));
  if (!WriteFileAtomically(dir.Path() / kMonth, month).Ok())
    state.SkipWithError("cannot write the journal");
  Search(dir.Path(), workfile);
  fs::path index = dir.Path() / kMonth;
  index += ".index";
  const std::optional<std::string> indexBytes = ReadWholeFile(index, std::size_t{1} << 30);
  // Enough lines of other batches for the index to be rewritten.
  std::string appended;
  for (int card = 0; appended.size() < kJournalIndexStep; ++card)
    appended += CardLines(BatchName(-1 - card / kCardsPerWorkfile), card);
  for (auto _ : state) {
    state.PauseTiming();
    Restore(dir.Path(), month.size(), appended);
    if (indexBytes)
      (void)WriteFileAtomically(index, *indexBytes);
    else
      fs::remove(index);
    state.ResumeTiming();
    Search(dir.Path(), workfile);
  }
}

// {lines in the month, whether the open workfile is in it}
void Months(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"lines", "inJournal"})->Unit(benchmark::kMicrosecond);
  for (const int lines : {1000, 1000000})
    for (const int inJournal : {1, 0}) bench->Args({lines, inJournal});
}
BENCHMARK(BM_SerialsCardsMayHoldFirst)->Apply(Months);
BENCHMARK(BM_SerialsCardsMayHoldLater)->Apply(Months);
BENCHMARK(BM_SerialsCardsMayHoldRewrite)->Apply(Months);

// The station's other search at every start and OPEN, just after the one above (which
// made the index), with a few lines of another batch appended since.
void BM_FindUnfinishedAttemptLater(benchmark::State& state) {
  TempDir dir;
  const std::string workfile = OpenWorkfile(state);
  if (!WriteFileAtomically(dir.Path() / kMonth, Month(static_cast<int>(state.range(0)))).Ok())
    state.SkipWithError("cannot write the journal");
  Search(dir.Path(), workfile);
  (void)AppendJournalLine(dir.Path(), kMonth, CardLines("Other batch", 1));
  for (auto _ : state)
    benchmark::DoNotOptimize(FindUnfinishedAttempt(dir.Path(), workfile).has_value());
}
BENCHMARK(BM_FindUnfinishedAttemptLater)->Apply(Months);

}  // namespace
