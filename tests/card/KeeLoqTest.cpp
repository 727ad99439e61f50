#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "card/KeeLoq.h"
#include "card/KeeLoqReference.h"

namespace kb::card {
namespace {

// Encrypting direction, bit by bit, kept here only to check round trips: per round
// i the index is taken from bits 1, 9, 20, 26 and 31, the new bit is
// x0 ^ x16 ^ key bit (i mod 64) ^ NLF(index), and it enters at bit 31.
std::uint32_t KeeLoqEncryptForTest(std::uint32_t block, std::uint64_t key) {
  std::uint32_t x = block;
  for (int i = 0; i < kKeeLoqRounds; ++i) {
    const std::uint32_t index = KeeLoqBit(x, 1) | KeeLoqBit(x, 9) << 1 | KeeLoqBit(x, 20) << 2 |
                                KeeLoqBit(x, 26) << 3 | KeeLoqBit(x, 31) << 4;
    const std::uint32_t newBit = KeeLoqBit(x, 0) ^ KeeLoqBit(x, 16) ^ KeeLoqBit(key, i % 64) ^
                                 KeeLoqBit(kKeeLoqNlf, static_cast<int>(index));
    x = (x >> 1) | (newBit << 31);
  }
  return x;
}

struct KnownAnswer {
  const char* source;
  std::uint64_t key;
  std::uint32_t plaintext;
  std::uint32_t ciphertext;
};

// The cipher itself (NLF 0x3A5C742E, taps 0, 8, 19, 25, 30 and 31, 15 when
// decrypting, 528 rounds) is as described in the Wikipedia article "KeeLoq" and in
// A. Bogdanov, "Cryptanalysis of the KeeLoq block cipher", 2007.
// Published KeeLoq known-answer vectors:
// - the test-vector table of the C implementation by H. Hadipour
//   (github.com/hadipourh/KeeLoq, README "Test Vectors"), which follows
//   R. R. Enderlein, S. Vaudenay, P. Sepehrdad, "KeeLoq", EPFL semester project,
//   2010;
// - the table of the Go implementation by D. Chansky
//   (github.com/dimchansky/keeloq-go, README);
// - the documented example of the Rust crate leekoq 0.1.0 (docs.rs/leekoq,
//   LeeKoq::encrypt: key 0xCAFED00D, 0x12345678 -> 0xD0FB287C).
const KnownAnswer kKnownAnswers[] = {
    {"Hadipour/EPFL 1", 0x5CEC6701B79FD949, 0xF741E2DB, 0xE44F4CDF},
    {"Hadipour/EPFL 2", 0x5CEC6701B79FD949, 0x0CA69B92, 0xA6AC0EA2},
    {"keeloq-go", 0xBEEFDEADBEEFDEAD, 0x2000C022, 0x054C90C2},
    {"leekoq", 0x00000000CAFED00D, 0x12345678, 0xD0FB287C},
};

TEST(KeeLoq, DecryptsPublishedVectors) {
  for (const auto& v : kKnownAnswers) {
    EXPECT_EQ(KeeLoqDecrypt(v.ciphertext, v.key), v.plaintext) << v.source;
    EXPECT_EQ(KeeLoqDecryptReference(v.ciphertext, v.key), v.plaintext) << v.source;
    // The test's own encryption agrees with the same vectors, so the round trip
    // below checks against an independently anchored inverse.
    EXPECT_EQ(KeeLoqEncryptForTest(v.plaintext, v.key), v.ciphertext) << v.source;
  }
}

TEST(KeeLoq, FastAndReferenceAgreeAndInvertEncryption) {
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 2000; ++i) {
    const std::uint64_t key = random();
    const auto block = static_cast<std::uint32_t>(random());
    const std::uint32_t decrypted = KeeLoqDecrypt(block, key);
    ASSERT_EQ(decrypted, KeeLoqDecryptReference(block, key)) << std::hex << key << ' ' << block;
    ASSERT_EQ(KeeLoqEncryptForTest(decrypted, key), block) << std::hex << key << ' ' << block;
  }
  // Extreme keys and blocks, where a wrong shift or sign would show first.
  for (const std::uint64_t key : {0ULL, ~0ULL, 1ULL, 1ULL << 63, 0x8000ULL}) {
    for (const std::uint32_t block : {0U, ~0U, 1U, 1U << 31}) {
      EXPECT_EQ(KeeLoqDecrypt(block, key), KeeLoqDecryptReference(block, key));
    }
  }
}

}  // namespace
}  // namespace kb::card
