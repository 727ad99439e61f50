// Saving and loading a full workfile (50 cards) in a scratch directory: the work done
// on every record, program and delete of a card. A save writes and flushes two files.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "store/WorkfileFiles.h"
#include "support/TempDir.h"

namespace {

using kb::testing::TempDir;
using namespace kb::store;

Workfile FullWorkfile() {
  Workfile workfile;
  Clear(workfile, {10350, 18607});
  for (std::uint16_t i = 1; i <= kMaxCards; ++i) {
    kb::card::CardImage card{};
    for (std::size_t w = 0; w < card.size(); ++w) card[w] = static_cast<std::uint16_t>(i * 97 + w);
    card[kb::card::word::Ser0] = static_cast<std::uint16_t>(i * 16);
    card[kb::card::word::Ser1] = 1;
    RecordCardInTable(workfile, card[kb::card::word::Ser0], 1, card);
  }
  workfile.OpenName = "Bench";
  return workfile;
}

void BM_SaveWorkfile(benchmark::State& state) {
  TempDir dir;
  const Workfile workfile = FullWorkfile();
  for (auto _ : state) {
    const WriteResult result = WriteWorkfileFiles(dir.Path(), workfile);
    if (!result.Ok()) state.SkipWithError(result.error.c_str());
  }
}
BENCHMARK(BM_SaveWorkfile)->Unit(benchmark::kMillisecond);

void BM_LoadWorkfile(benchmark::State& state) {
  TempDir dir;
  if (!WriteWorkfileFiles(dir.Path(), FullWorkfile()).Ok()) state.SkipWithError("cannot save");
  Workfile workfile;
  for (auto _ : state) {
    if (!LoadWorkfile(dir.Path(), "Bench", workfile)) state.SkipWithError("cannot load");
    benchmark::DoNotOptimize(workfile.CardCount);
  }
}
BENCHMARK(BM_LoadWorkfile)->Unit(benchmark::kMicrosecond);

void BM_SerializeAndParse(benchmark::State& state) {
  const Workfile workfile = FullWorkfile();
  Workfile read;
  for (auto _ : state) {
    const std::string bytes = SerializeWorkfile(workfile);
    benchmark::DoNotOptimize(ParseWorkfile(bytes, read));
  }
}
BENCHMARK(BM_SerializeAndParse)->Unit(benchmark::kMicrosecond);

}  // namespace
