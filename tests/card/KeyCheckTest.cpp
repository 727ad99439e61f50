// The key check value: the lowest 16 bits of the KeeLoq decryption of the block 0.
#include <gtest/gtest.h>

#include "card/KeyCheck.h"

namespace kb::card {
namespace {

// Expected values computed with an independent bit-by-bit implementation of the
// published KeeLoq decryption (Wikipedia "KeeLoq"; A. Bogdanov, "Cryptanalysis of
// the KeeLoq block cipher", 2007), itself checked against the published vectors of
// KeeLoqTest: decrypt(0) under each key, of which the check value is the low half.
struct KnownCheck {
  const char* name;
  std::uint64_t key;
  std::uint32_t decryptedZero;
  const char* check;
};

const KnownCheck kKnownChecks[] = {
    {"key 0", 0x0000000000000000, 0x00000000, "0000"},
    {"all ones", 0xFFFFFFFFFFFFFFFF, 0x346C1344, "1344"},
    {"Hadipour/EPFL key", 0x5CEC6701B79FD949, 0xC22A893D, "893D"},
    {"keeloq-go key", 0xBEEFDEADBEEFDEAD, 0xCAAD6724, "6724"},
    {"counting digits", 0x0123456789ABCDEF, 0x9EC84DF7, "4DF7"},
    {"repeating words", 0x1A0A100A1A0A100A, 0x392C1FD0, "1FD0"},
    {"simulator's Key1 source 0", 0x103A102A101A100A, 0xE0086C5B, "6C5B"},
    {"simulator's Key2 source 0", 0x203A202A201A200A, 0x0303004D, "004D"},
};

TEST(KeyCheck, MatchesTheKnownAnswers) {
  for (const KnownCheck& k : kKnownChecks) {
    EXPECT_EQ(KeyCheckValue(k.key), k.decryptedZero & 0xFFFF) << k.name;
    EXPECT_EQ(KeyCheckText(k.key), k.check) << k.name;
  }
}

TEST(KeyCheck, AKeyIsMadeOfItsWordsLeastSignificantFirst) {
  EXPECT_EQ(KeyFromWords({0xCDEF, 0x89AB, 0x4567, 0x0123}), 0x0123456789ABCDEFULL);
  EXPECT_EQ(KeyCheckText(KeyFromWords({0xCDEF, 0x89AB, 0x4567, 0x0123})), "4DF7");
}

}  // namespace
}  // namespace kb::card
