// Time per call of KeeLoq decryption (fast and bit-by-bit reference) and of the
// Normal key derivation, which runs on every change of the serial number fields.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "card/KeeLoq.h"
#include "card/KeeLoqReference.h"
#include "card/KeyDerivation.h"

namespace {

constexpr std::uint64_t kKey = 0x5CEC6701B79FD949;

void BM_KeeLoqDecrypt(benchmark::State& state) {
  std::uint32_t block = 0xE44F4CDF;
  for (auto _ : state) {
    block = kb::card::KeeLoqDecrypt(block, kKey);  // chained: no call can be skipped
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_KeeLoqDecrypt);

void BM_KeeLoqDecryptReference(benchmark::State& state) {
  std::uint32_t block = 0xE44F4CDF;
  for (auto _ : state) {
    block = kb::card::KeeLoqDecryptReference(block, kKey);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_KeeLoqDecryptReference);

void BM_NormalKey(benchmark::State& state) {
  std::uint32_t serial = 0x1234ABCD;
  for (auto _ : state) {
    const std::uint64_t key = kb::card::NormalKey(serial, kKey);
    benchmark::DoNotOptimize(key);
    ++serial;
  }
}
BENCHMARK(BM_NormalKey);

}  // namespace
