#include "card/WordEntry.h"

namespace kb::card {

namespace {

constexpr int kFullCount = 4;

char UpperCase(char key) {
  return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
}

bool IsHexDigit(char key) { return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F'); }

}  // namespace

char WordEntryKey(WordFieldState& field, char key) {
  key = UpperCase(key);
  std::string& text = field.text;
  const int p = field.caret;
  if (p < 0 || static_cast<std::size_t>(p) > text.size()) return kKeyBell;
  // Position i (1-based) of the text.
  auto at = [&text](int position) -> char& { return text[static_cast<std::size_t>(position - 1)]; };

  if (key == kKeyBackspace) {
    if (p == 0 || at(p) == ' ' || at(p) == 'X') return kKeyBell;
    for (int i = p; i >= 2; --i) at(i) = at(i - 1);
    at(1) = ' ';
    field.count = field.count > 0 ? field.count - 1 : 0;
    return kKeyConsumed;
  }

  if (IsHexDigit(key)) {
    if (field.count >= kFullCount || p == 0) return kKeyBell;
    if (p >= 2 && at(p) != ' ') {
      for (int i = 1; i <= p - 1; ++i) at(i) = at(i + 1);
    }
    at(p) = key;
    ++field.count;
    return kKeyConsumed;
  }

  return kKeyBell;
}

bool ApplyFfffRule(std::string& text) {
  if (text != "FFFF") return false;
  text = "FFFE";
  return true;
}

}  // namespace kb::card
