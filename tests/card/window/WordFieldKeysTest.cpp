#include <gtest/gtest.h>

#include "card/KeyDerivation.h"
#include "card/window/WordField.h"
#include "support/TestWindow.h"

namespace kb::card {
namespace {

using testing::TestWindow;

// Types keys into a field with the caret where the operator put it.
void Type(controls::Edit& field, int caret, std::string_view keys) {
  field.SetCaret(caret);
  for (char key : keys) field.TypeKey(key);
}

TEST(WordFieldKeys, TypedKeysGoThroughTheEntryRoutineWithTheFieldsCount) {
  TestWindow w;
  w->Enu0.SetEnabled(true);
  w->Enu0.SetText("1234");
  const int beeps = w.beeper.Count();
  Type(w->Enu0, 4, "\b");
  EXPECT_EQ(w->Enu0.Text(), " 123");
  EXPECT_EQ(w->Enu0.Tag(), 3);
  Type(w->Enu0, 4, "5");
  EXPECT_EQ(w->Enu0.Text(), "1235");
  Type(w->Enu0, 4, "6");  // all four positions filled: refused with the bell
  EXPECT_EQ(w->Enu0.Text(), "1235");
  EXPECT_EQ(w.beeper.Count(), beeps + 1);
  EXPECT_EQ(w->Enu0.Caret(), 4);

  // After the program writes a new text the count stays: two digits go in at once.
  w->Enu0.SetTag(2);
  w->Enu0.SetText("ABCD");
  Type(w->Enu0, 4, "12");
  EXPECT_EQ(w->Enu0.Text(), "CD12");
}

TEST(WordFieldKeys, Ser0RefusesTheEndMarkerAndKeepsTheDecimalTwinInStep) {
  TestWindow w;
  w->Ens0.SetEnabled(true);
  w->Ens0.SetText(" FFF");
  w->Ens0.SetTag(3);
  const int beeps = w.beeper.Count();
  Type(w->Ens0, 4, "f");
  EXPECT_EQ(w->Ens0.Text(), "FFFE");
  EXPECT_EQ(w->Sdsn.Value(), 65534);
  EXPECT_EQ(w.beeper.Count(), beeps + 1);

  Type(w->Ens0, 4, "\b");
  EXPECT_EQ(w->Ens0.Text(), " FFF");
  EXPECT_EQ(w->Sdsn.Value(), 0x0FFF);
}

// The operator's decimal SER_0 stays within what SER_0 can take: the twelve serial bits
// with Auto Chk SER_0 ticked, else the whole word but the reserved FFFF. A digit or a
// step beyond that is refused with a beep and the number typed so far stays.
TEST(Ser0Twin, DecimalEntryBeyondWhatSer0TakesIsRefused) {
  struct Case {
    bool autoCheck;
    const char* typed;
    const char* kept;
    const char* ser0;
  };
  const Case cases[] = {{true, "5000", "500", "1F4X"},
                        {true, "4096", "409", "199X"},
                        {false, "65535", "6553", "1999"},
                        {false, "70000", "7000", "1B58"}};
  for (const Case& c : cases) {
    TestWindow w;
    w->Sdsn.SetEnabled(true);
    w->CBsn.SetChecked(c.autoCheck);
    w->Sdsn.Click();
    w->Sdsn.OperatorSetText("");
    const int beeps = w.beeper.Count();
    for (char key : std::string(c.typed)) w->Sdsn.TypeKey(key);
    EXPECT_EQ(w->Sdsn.Text(), c.kept) << c.typed;
    EXPECT_EQ(w->Ens0.Text(), c.ser0) << c.typed;
    EXPECT_EQ(w.beeper.Count(), beeps + 1) << c.typed;
  }

  TestWindow w;
  w->Sdsn.SetEnabled(true);
  w->CBsn.SetChecked(true);
  w->Sdsn.OperatorSetText("4095");
  w->Sdsn.Step(1);
  EXPECT_EQ(w->Sdsn.Value(), 4095);
  EXPECT_FALSE(w->Sdsn.CanStep(1));
  EXPECT_TRUE(w->Sdsn.CanStep(-1));
  // A value set by code above the twelve bits is still brought down to them.
  w->Sdsn.SetValue(5000);
  EXPECT_EQ(w->Sdsn.Value(), 4095);
  EXPECT_EQ(w->Ens0.Text(), "FFFX");
  EXPECT_EQ(ReadWordField(w->Ens0), 0xFFF2);
}

TEST(Ser0Twin, TickingAndUntickingKeepsTheDecimalNumber) {
  TestWindow w;
  w->CBsn.SetEnabled(true);
  w->CBsn.SetChecked(true);
  w->Sdsn.OperatorSetText("291");
  EXPECT_EQ(w->Ens0.Text(), "123X");
  w->CBsn.Click();
  EXPECT_EQ(w->Ens0.Text(), "0123");
  EXPECT_EQ(w->Sdsn.Value(), 291);
  w->CBsn.Click();
  EXPECT_EQ(w->Ens0.Text(), "123X");
  EXPECT_EQ(w->Sdsn.Value(), 291);
  EXPECT_FALSE(w->SuppressSer0Write);
}

TEST(Ser0Twin, WithoutAutoCheckTheDecimalIsTheWholeWord) {
  TestWindow w;
  w->Sdsn.OperatorSetText("65534");
  EXPECT_EQ(w->Ens0.Text(), "FFFE");
  w->Ens0.SetText("0100");
  w->Sdsn.Click();
  EXPECT_EQ(w->Sdsn.Value(), 65534);  // nothing refreshes the twin from a program-made text
}

TEST(KeyFieldEntry, EditsTheChosenSourcesEntryAndMarksTheTableEdited) {
  TestWindow w;
  w->Cmc1.SetItemIndex(2);
  w->KeyTable.Entry(KeyList::Key1, 2) = "0000111122223333";
  w->Ek11.SetEnabled(true);
  w->Ek11.SetText("1111");
  Type(w->Ek11, 4, "g");  // refused, yet the table counts as edited
  EXPECT_TRUE(w->Run.KeysEdited);
  EXPECT_EQ(w->KeyTable.Entry(KeyList::Key1, 2), "0000111122223333");

  Type(w->Ek11, 4, "\b7");
  EXPECT_EQ(w->Ek11.Text(), "1117");
  EXPECT_EQ(w->KeyTable.Entry(KeyList::Key1, 2), "0000111722223333");
  EXPECT_EQ(w->KeyTable.Entry(KeyList::Key1, 0), "0000000000000000");
  EXPECT_EQ(w->Ek10.Text(), "    ");  // no key derived again
}

}  // namespace
}  // namespace kb::card
