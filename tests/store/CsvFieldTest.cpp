// CSV fields: RFC 4180 quoting, and text that a spreadsheet would take for a formula
// made plain text with a leading apostrophe.
#include <gtest/gtest.h>

#include "store/CsvField.h"

namespace kb::store {
namespace {

TEST(CsvField, QuotesWhatRfc4180NeedsAndNeutralisesFormulas) {
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"Műszak", "Műszak"},
      // A formula sign, tab or CR at the start: an apostrophe and quotes.
      {"=1+2 Győr", "\"'=1+2 Győr\""},
      {"+36 1 234", "\"'+36 1 234\""},
      {"-5", "\"'-5\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"\tx", "\"'\tx\""},
      {"\r=x", "\"'\r=x\""},
      {"=HYPERLINK(\"a\",\"b\")", "\"'=HYPERLINK(\"\"a\"\",\"\"b\"\")\""},
      // Only the first character counts.
      {"1=2", "1=2"},
      {"a-b@c", "a-b@c"},
      {" =x", " =x"},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

}  // namespace
}  // namespace kb::store
