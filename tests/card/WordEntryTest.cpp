#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/WordEntry.h"

namespace kb::card {
namespace {

constexpr char kEnter = '\r';
constexpr char kCopy = 3;
constexpr char kPaste = 22;
constexpr char kCut = 24;
constexpr char kUndo = 26;

struct KeyCase {
  const char* name;
  const char* text;
  int caret;
  int count;
  char key;
  bool accepted;
  const char* newText;  // ignored when refused: the text must stay as it was
  int newCount;
};

TEST(WordEntry, SingleKeys) {
  const KeyCase cases[] = {
      // Backspace
      {"bs at end shifts right", "1234", 4, 4, kKeyBackspace, true, " 123", 3},
      {"bs mid removes left char", "1234", 2, 4, kKeyBackspace, true, " 134", 3},
      {"bs after first", "1234", 1, 4, kKeyBackspace, true, " 234", 3},
      {"bs at start refused", "1234", 0, 4, kKeyBackspace, false, "", 4},
      {"bs on blank refused", " 123", 1, 3, kKeyBackspace, false, "", 3},
      {"bs on X refused", "12AX", 4, 4, kKeyBackspace, false, "", 4},
      {"bs count stays at 0", "ABCD", 4, 0, kKeyBackspace, true, " ABC", 0},
      // Digits
      {"digit at end shifts left", " 123", 4, 3, '5', true, "1235", 4},
      {"digit into blank at end", "    ", 4, 0, '7', true, "   7", 1},
      {"digit mid shifts left part", " 134", 2, 3, '9', true, "1934", 4},
      {"digit at 1 overwrites", "A234", 1, 3, 'B', true, "B234", 4},
      {"digit into blank mid", "  34", 2, 2, '1', true, " 134", 3},
      {"lower-case hex upper-cased", " 123", 4, 3, 'c', true, "123C", 4},
      {"digit with count 4 refused", "1234", 4, 4, '5', false, "", 4},
      {"digit before first char refused", " 123", 0, 3, '5', false, "", 3},
      // Every other key
      {"g refused", " 123", 4, 3, 'g', false, "", 3},
      {"G refused", " 123", 4, 3, 'G', false, "", 3},
      {"X refused", " 123", 4, 3, 'X', false, "", 3},
      {"x refused", " 123", 4, 3, 'x', false, "", 3},
      {"space refused", " 123", 4, 3, ' ', false, "", 3},
      {"enter refused", " 123", 4, 3, kEnter, false, "", 3},
      {"punctuation refused", " 123", 4, 3, '-', false, "", 3},
      {"copy refused", "1234", 4, 3, kCopy, false, "", 3},
      {"paste refused", "1234", 4, 3, kPaste, false, "", 3},
      {"cut refused", "1234", 4, 3, kCut, false, "", 3},
      {"undo refused", "1234", 4, 3, kUndo, false, "", 3},
      {"non-ASCII byte refused", " 123", 4, 3, static_cast<char>(0xE1), false, "", 3},
      {"caret beyond text refused", " 123", 5, 3, '1', false, "", 3},
  };
  for (const auto& c : cases) {
    WordFieldState field{c.text, c.caret, c.count};
    const char result = WordEntryKey(field, c.key);
    EXPECT_EQ(result, c.accepted ? kKeyConsumed : kKeyBell) << c.name;
    EXPECT_EQ(field.text, c.accepted ? c.newText : c.text) << c.name;
    EXPECT_EQ(field.count, c.newCount) << c.name;
    EXPECT_EQ(field.caret, c.caret) << c.name;
  }
}

TEST(WordEntry, FourBlanksRefuseBackspaceEverywhere) {
  for (int caret = 0; caret <= 4; ++caret) {
    WordFieldState field{"    ", caret, 4};
    EXPECT_EQ(WordEntryKey(field, kKeyBackspace), kKeyBell) << caret;
    EXPECT_EQ(field.text, "    ");
    EXPECT_EQ(field.count, 4);
  }
}

// Sequences of keys on one field: each step's result and the text after it.
struct Step {
  char key;
  bool accepted;
  const char* text;
  int count;
};

void Type(WordFieldState field, const std::vector<Step>& steps, const char* name) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    const int caret = field.caret;
    EXPECT_EQ(WordEntryKey(field, s.key), s.accepted ? kKeyConsumed : kKeyBell)
        << name << " step " << i;
    EXPECT_EQ(field.text, s.text) << name << " step " << i;
    EXPECT_EQ(field.count, s.count) << name << " step " << i;
    EXPECT_EQ(field.caret, caret) << name << " step " << i;
  }
}

TEST(WordEntry, WorksLikeACalculatorDisplay) {
  Type({"1234", 4, 4},
       {{kKeyBackspace, true, " 123", 3}, {'5', true, "1235", 4}, {'6', false, "1235", 4}},
       "end of 1234");
  Type({"1234", 2, 4}, {{kKeyBackspace, true, " 134", 3}, {'9', true, "1934", 4}},
       "middle of 1234");
  Type({"1234", 4, 4},
       {{kKeyBackspace, true, " 123", 3},
        {kKeyBackspace, true, "  12", 2},
        {kKeyBackspace, true, "   1", 1},
        {kKeyBackspace, true, "    ", 0},
        {kKeyBackspace, false, "    ", 0},
        {'a', true, "   A", 1},
        {'0', true, "  A0", 2},
        {'f', true, " A0F", 3},
        {'1', true, "A0F1", 4},
        {'2', false, "A0F1", 4}},
       "clear and retype");
}

TEST(WordEntry, CountSurvivesTextWrittenBySystem) {
  // Two positions were freed before the system wrote ABCD into the field: two
  // digits go in without a backspace, each shifting the text one place left.
  Type({"ABCD", 4, 2}, {{'1', true, "BCD1", 3}, {'2', true, "CD12", 4}, {'3', false, "CD12", 4}},
       "count 2");
}

TEST(WordEntry, FfffRuleReplacesOnlyTheReservedValue) {
  std::string text = "FFFF";
  EXPECT_TRUE(ApplyFfffRule(text));
  EXPECT_EQ(text, "FFFE");
  for (const char* other : {"FFFE", "FFF ", " FFF", "ffff", "0FFF", "FFFX"}) {
    std::string t = other;
    EXPECT_FALSE(ApplyFfffRule(t)) << other;
    EXPECT_EQ(t, other);
  }
  // Typing the last F of FFFF into SER_0: the routine accepts, the rule takes it back.
  WordFieldState ser0{" FFF", 4, 3};
  EXPECT_EQ(WordEntryKey(ser0, 'f'), kKeyConsumed);
  EXPECT_TRUE(ApplyFfffRule(ser0.text));
  EXPECT_EQ(ser0.text, "FFFE");
}

}  // namespace
}  // namespace kb::card
