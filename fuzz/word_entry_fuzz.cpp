// The word field entry routine fed random key sequences, with the caret moved and the
// FFFF rule applied in between, as the window does.
//
// Properties, from a field of four characters, a caret in -1..5 and a count in 0..4:
//  - every key is either taken (0) or refused (the bell, 7);
//  - a refused key leaves text, caret and count exactly as they were;
//  - a taken key keeps the caret, keeps four characters and moves the count by one
//    (down for backspace, not below 0; up for a digit), so the count stays in 0..4;
//    a taken digit stands at the caret's position, upper-cased; a taken backspace
//    leaves a blank in position 1;
//  - after the FFFF rule the text is never "FFFF", and the rule reports a change
//    exactly when it turned "FFFF" into "FFFE".

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "card/WordEntry.h"

namespace {

using kb::card::WordFieldState;

// The characters a word field holds in practice; keys are drawn from the keyboard's
// interesting part most of the time and from every byte otherwise.
constexpr std::string_view kFieldChars = " 0123456789ABCDEFX";
constexpr std::string_view kTypicalKeys = "0123456789abcdefABCDEF\bXxG ";

bool SameState(const WordFieldState& a, const WordFieldState& b) {
  return a.text == b.text && a.caret == b.caret && a.count == b.count;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

char PickChar(FuzzedDataProvider& input, std::string_view typical) {
  if (input.ConsumeBool()) return input.ConsumeIntegral<char>();
  return typical[input.ConsumeIntegralInRange<std::size_t>(0, typical.size() - 1)];
}

void TypeKey(WordFieldState& field, char key) {
  const WordFieldState before = field;
  const char result = kb::card::WordEntryKey(field, key);
  FUZZ_CHECK(result == kb::card::kKeyConsumed || result == kb::card::kKeyBell);
  FUZZ_CHECK(field.text.size() == 4);
  FUZZ_CHECK(field.caret == before.caret);
  if (result == kb::card::kKeyBell) {
    FUZZ_CHECK(SameState(field, before));
    return;
  }
  const auto caretIndex = static_cast<std::size_t>(field.caret - 1);
  if (key == kb::card::kKeyBackspace) {
    FUZZ_CHECK(field.count == (before.count > 0 ? before.count - 1 : 0));
    FUZZ_CHECK(field.text[0] == ' ');
  } else {
    FUZZ_CHECK(IsHexDigit(Upper(key)));
    FUZZ_CHECK(field.count == before.count + 1);
    FUZZ_CHECK(field.text[caretIndex] == Upper(key));
  }
  FUZZ_CHECK(field.count >= 0 && field.count <= 4);
}

void ApplyRule(WordFieldState& field) {
  const std::string before = field.text;
  const bool changed = kb::card::ApplyFfffRule(field.text);
  FUZZ_CHECK(field.text != "FFFF");
  FUZZ_CHECK(changed == (before == "FFFF"));
  FUZZ_CHECK(changed ? field.text == "FFFE" : field.text == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);

  WordFieldState field;
  field.text.clear();
  for (int i = 0; i < 4; ++i) field.text += PickChar(input, kFieldChars);
  field.caret = input.ConsumeIntegralInRange(-1, 5);
  field.count = input.ConsumeIntegralInRange(0, 4);

  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange(0, 7)) {
      case 0: field.caret = input.ConsumeIntegralInRange(0, 4); break;
      case 1: ApplyRule(field); break;
      default: TypeKey(field, PickChar(input, kTypicalKeys)); break;
    }
  }
  ApplyRule(field);
  return 0;
}
