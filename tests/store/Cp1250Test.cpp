#include <gtest/gtest.h>

#include "store/Cp1250.h"

namespace kb::store {
namespace {

TEST(Cp1250, HungarianAndGermanLettersMapToTheirBytes) {
  struct Case {
    const char* utf8;
    const char* bytes;
  };
  const Case cases[] = {
      {"ő", "\xF5"},
      {"ű", "\xFB"},
      {"Ő", "\xD5"},
      {"Ű", "\xDB"},
      {"ä", "\xE4"},
      {"ö", "\xF6"},
      {"ü", "\xFC"},
      {"ß", "\xDF"},
      {"€", "\x80"},
      {"˙", "\xFF"},
      {"Š", "\x8A"},
      {"\xC2\xA0", "\xA0"},
      {"Árvíztűrő tükörfúrógép", "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p"},
      {"Größe",
       "Gr\xF6\xDF"
       "e"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1250(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(Cp1250ToUtf8(c.bytes), c.utf8) << c.utf8;
  }
}

TEST(Cp1250, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1250ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1250(utf8), all);
  // The bytes Windows-1250 leaves undefined travel as the C1 control of the same number.
  EXPECT_EQ(Cp1250ToUtf8("\x81\x83\x88\x90\x98"), "\u0081\u0083\u0088\u0090\u0098");
}

TEST(Cp1250, CharactersWithoutAByteAndMalformedUtf8BecomeQuestionMarks) {
  // õ and ñ are Latin-1 letters that Windows-1250 lacks; Hungarian ő is not õ.
  EXPECT_EQ(Utf8ToCp1250("õñ"), "??");
  EXPECT_EQ(Utf8ToCp1250("a\U0001F600b"), "a?b");
  EXPECT_EQ(Utf8ToCp1250("\xFF"
                         "a\xC3"),
            "?a?");                                // stray byte, cut sequence
  EXPECT_EQ(Utf8ToCp1250("\xC0\xAF"), "??");       // overlong '/'
  EXPECT_EQ(Utf8ToCp1250("\xED\xA0\x80"), "???");  // a surrogate
  EXPECT_EQ(Utf8ToCp1250(std::string_view("\0\x1A\r\n", 4)), std::string_view("\0\x1A\r\n", 4));
}

}  // namespace
}  // namespace kb::store
