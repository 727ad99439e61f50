// Text patterns filled with what they speak of: each letter's value where its "%x"
// stands, anything else left as written.
#include <gtest/gtest.h>

#include "texts/Placeholders.h"

namespace kb::texts {
namespace {

TEST(Placeholders, EachLetterTakesItsValueAndAnythingElseStays) {
  const struct {
    const char* pattern;
    const char* filled;
  } cases[] = {
      {"NOT SAVED: %d CARDS", "NOT SAVED: 12 CARDS"},
      {"%s (%d)", "Győr (12)"},
      {"%d%d", "1212"},
      {"100%", "100%"},            // at the end
      {"%x and %%", "%x and %%"},  // no value for the letter
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FillPlaceholders(c.pattern, {{'d', "12"}, {'s', "Győr"}}), c.filled) << c.pattern;
}

}  // namespace
}  // namespace kb::texts
