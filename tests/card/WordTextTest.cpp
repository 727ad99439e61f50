#include <gtest/gtest.h>

#include "card/WordText.h"

namespace kb::card {
namespace {

TEST(WordText, ParsesDigitsAndReadsEveryOtherCharacterAsZero) {
  struct Case {
    const char* text;
    std::uint16_t word;
  };
  const Case cases[] = {
      {" 12A", 0x012A}, {"00a1", 0x0001}, {"FFFF", 0xFFFF}, {"12AX", 0x12A0},
      {"    ", 0x0000}, {"g?Z9", 0x0009}, {"AB", 0xAB00},   {"", 0x0000},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseWordText(c.text), c.word) << '"' << c.text << '"';
}

TEST(WordText, FormatsFourUpperCaseDigits) {
  EXPECT_EQ(FormatWordText(0xFFFE), "FFFE");
  EXPECT_EQ(FormatWordText(0x000A), "000A");
  EXPECT_EQ(FormatWordText(0x0000), "0000");
  for (unsigned w = 0; w <= 0xFFFF; w += 0x0123)
    EXPECT_EQ(ParseWordText(FormatWordText(static_cast<std::uint16_t>(w))), w);
}

TEST(WordText, DigitHelpersMapOutOfRangeToZero) {
  EXPECT_EQ(HexDigitValue('f'), 0);
  EXPECT_EQ(HexDigitValue('X'), 0);
  EXPECT_EQ(HexDigitValue('F'), 15);
  EXPECT_EQ(HexDigitChar(15), 'F');
  EXPECT_EQ(HexDigitChar(16), '0');
  EXPECT_EQ(HexDigitChar(-1), '0');
}

TEST(WordText, Ser0CheckDigitMakesTheDigitsAddUpToFifteen) {
  EXPECT_EQ(ApplySer0Check(ParseWordText("123X")), 0x1239);
  EXPECT_EQ(ApplySer0Check(ParseWordText("FFFX")), 0xFFF2);
  EXPECT_EQ(ApplySer0Check(ParseWordText("000X")), 0x000F);
  for (unsigned w = 0; w <= 0xFFFF; w += 0x0111) {
    const unsigned c = ApplySer0Check(static_cast<std::uint16_t>(w));
    EXPECT_EQ(c & 0xFFF0, w & 0xFFF0);
    EXPECT_EQ(((c >> 12) + ((c >> 8) & 0xF) + ((c >> 4) & 0xF) + (c & 0xF)) % 16, 15u);
  }
}

}  // namespace
}  // namespace kb::card
