#pragma once
// The entry routine of the four-character word fields. A word field is not an
// ordinary text box: its digits stay right-aligned, a digit can only go into a
// position that a backspace has freed (or that the entry count still leaves
// free), and only hexadecimal digits are taken. With the caret at the end it
// works like a calculator display: backspace drops the last digit and shifts the
// rest right, a typed digit enters at the right and shifts the rest left.
//
// The routine works on the field's state alone; the window-side key press handler
// copies the field's text and caret in, calls WordEntryKey, writes the text back
// and passes on the returned key.

#include <string>

namespace kb::card {

inline constexpr char kKeyConsumed = 0;
inline constexpr char kKeyBell = 7;
inline constexpr char kKeyBackspace = 8;

struct WordFieldState {
  std::string text;  // four characters, position 1 is text[0]
  int caret = 0;     // characters before the caret, 0..4
  int count = 4;     // entry count: digit positions that count as filled, 0..4
};

// Handles one typed character. The key is first upper-cased ('a'-'f' count as
// 'A'-'F'). Then, with P the caret and N the count:
//   - backspace (8): refused when P = 0 or the character left of the caret
//     (position P) is a blank or 'X'; otherwise positions 1..P-1 move one place
//     right, overwriting position P, position 1 becomes a blank, and N drops by
//     one (not below 0);
//   - '0'-'9', 'A'-'F': refused when N = 4 or P = 0; otherwise, when P >= 2 and
//     position P is not a blank, positions 2..P move one place left (position 1
//     is lost); the digit goes to position P; N rises by one;
//   - any other key is refused.
// Returns kKeyConsumed (0) when the key was taken: text and count are updated and
// the caret stays where it was. Returns kKeyBell (7) when it was refused: the
// state is left exactly as it was. A caret outside 0..length of the text refuses
// every key.
[[nodiscard]] char WordEntryKey(WordFieldState& field, char key);

// The reserved SER_0 value: when `text` is "FFFF" it becomes "FFFE" and the result
// is true (the caller then passes the key on as the bell); otherwise nothing
// changes and the result is false.
bool ApplyFfffRule(std::string& text);

}  // namespace kb::card
