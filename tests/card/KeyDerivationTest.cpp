#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "card/KeyDerivation.h"

namespace kb::card {
namespace {

constexpr std::uint64_t kMk = 0x0123456789ABCDEF;
constexpr std::uint64_t kSeed = 0xFEDCBA9876543210;

TEST(KeyDerivation, KeyTextReadsFourWordsLeastSignificantFirst) {
  struct Case {
    const char* text;
    std::uint64_t key;
  };
  const Case cases[] = {
      {"0123456789ABCDEF", 0xCDEF89AB45670123},
      {"FFFF000000000000", 0x000000000000FFFF},
      {"000000000000FFFF", 0xFFFF000000000000},
      {" 12a4567X9ABcDEF", 0x0DEF09AB45670120},  // blank, lower case and X read as 0
      {"12345", 0x0000000050001234},             // short: missing characters are 0
      {"", 0},
      {"0123456789ABCDEF9999", 0xCDEF89AB45670123},  // beyond 16 ignored
  };
  for (const auto& c : cases) EXPECT_EQ(KeyFromKeyText(c.text), c.key) << '"' << c.text << '"';
}

TEST(KeyDerivation, WordTextsAreTheKeyFieldsInOrder) {
  const auto texts = KeyWordTexts(0xCDEF89AB45670123);
  EXPECT_EQ(texts[0], "0123");
  EXPECT_EQ(texts[1], "4567");
  EXPECT_EQ(texts[2], "89AB");
  EXPECT_EQ(texts[3], "CDEF");
}

TEST(KeyDerivation, SetKeyTextWordEditsOneGroup) {
  std::string entry = "0123456789ABCDEF";
  SetKeyTextWord(entry, 1, 0xBEEF);
  EXPECT_EQ(entry, "0123BEEF89ABCDEF");
  SetKeyTextWord(entry, 3, 0x000A);
  EXPECT_EQ(entry, "0123BEEF89AB000A");
  SetKeyTextWord(entry, 4, 0x1111);
  SetKeyTextWord(entry, -1, 0x1111);
  EXPECT_EQ(entry, "0123BEEF89AB000A");

  std::string shortEntry = "AB";
  SetKeyTextWord(shortEntry, 2, 0x1234);
  EXPECT_EQ(shortEntry, "AB00000012340000");
}

// Expected values below come from a separate bit-by-bit KeeLoq written outside
// this code base from the cipher's published description.
TEST(KeyDerivation, NormalKeyMatchesIndependentValuesAndDropsTopSerialBits) {
  EXPECT_EQ(NormalKey(0x1234ABCD, kMk), 0x216D7F513C2EDE46u);
  EXPECT_EQ(NormalKey(0x00001239, 0x5CEC6701B79FD949), 0x87B758EB3A7DE6BAu);
  // SER_1 differing only in its top four bits gives the same key...
  EXPECT_EQ(NormalKey(0xF234ABCD, kMk), NormalKey(0x1234ABCD, kMk));
  EXPECT_EQ(NormalKey(0x8234ABCD, kMk), NormalKey(0x0234ABCD, kMk));
  // ...but bit 27 is still part of the serial number.
  EXPECT_NE(NormalKey(0x0834ABCD, kMk), NormalKey(0x0034ABCD, kMk));
}

TEST(KeyDerivation, SecureMethodsUseTheSeedWithoutItsTopFourBits) {
  // 0x89ABCDEF ^ 0x76543210 and 0x01234567 ^ 0x0EDCBA98.
  EXPECT_EQ(SecureXorKey(kMk, kSeed), 0x0FFFFFFFFFFFFFFFu);
  EXPECT_EQ(SecureDecryptedKey(kMk, kSeed), 0x9982CC128CC9734Bu);

  const std::uint64_t otherTop = kSeed ^ 0xF000000000000000;
  EXPECT_EQ(SecureXorKey(kMk, otherTop), SecureXorKey(kMk, kSeed));
  EXPECT_EQ(SecureDecryptedKey(kMk, otherTop), SecureDecryptedKey(kMk, kSeed));
  const std::uint64_t otherBit59 = kSeed ^ 0x0800000000000000;
  EXPECT_NE(SecureXorKey(kMk, otherBit59), SecureXorKey(kMk, kSeed));
  EXPECT_NE(SecureDecryptedKey(kMk, otherBit59), SecureDecryptedKey(kMk, kSeed));
}

TEST(KeyDerivation, Key1DispatchByMethodIndex) {
  const std::uint32_t serial = 0x1234ABCD;
  struct Case {
    int index;
    std::uint64_t key;
  };
  const Case cases[] = {
      {0, 0},
      {1, kMk},
      {2, NormalKey(serial, kMk)},
      {3, SecureXorKey(kMk, kSeed)},
      {4, SecureDecryptedKey(kMk, kSeed)},
      {5, kMk},   // User1 derives as Simple
      {-1, kMk},  // no selection
      {6, kMk},
      {1000, kMk},
  };
  for (const auto& c : cases) EXPECT_EQ(DeriveKey1(c.index, kMk, serial, kSeed), c.key) << c.index;

  // The secure methods ignore the serial number, Zero ignores everything.
  for (const int index : {0, 3, 4}) {
    EXPECT_EQ(DeriveKey1(index, kMk, 0x00000001, kSeed), DeriveKey1(index, kMk, 0xFFFFFFFE, kSeed))
        << index;
  }
  EXPECT_EQ(DeriveKey1(0, ~0ULL, 0xFFFFFFFF, ~0ULL), 0u);
}

TEST(KeyDerivation, Key2DispatchByMethodIndex) {
  const std::uint32_t serial = 0x00001239;
  struct Case {
    int index;
    std::uint64_t key;
  };
  const Case cases[] = {
      {0, 0}, {1, kMk}, {2, NormalKey(serial, kMk)}, {3, kMk}, {4, kMk}, {-1, kMk},
  };
  for (const auto& c : cases) EXPECT_EQ(DeriveKey2(c.index, kMk, serial), c.key) << c.index;
}

}  // namespace
}  // namespace kb::card
