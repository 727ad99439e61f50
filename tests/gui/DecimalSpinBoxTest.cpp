// The decimal SER_0 box on the real widget: the operator edits it as any number box
// (caret where clicked, Home, End, Delete, Backspace, selections, Ctrl+A), and a number
// SER_0 cannot take is refused with a beep, the number typed so far kept.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "card/window/Ser0Twin.h"
#include "gui/DecimalSpinBox.h"
#include "gui/MainWindowView.h"
#include "support/TestWindow.h"

namespace kb::gui {
namespace {

using kb::testing::TestWindow;

struct DecimalBox {
  TestWindow w;
  MainWindowView view{*w};
  DecimalSpinBox* box = nullptr;
  QLineEdit* text = nullptr;

  explicit DecimalBox(bool autoCheck) {
    w->CBsn.SetChecked(autoCheck);
    w->Sdsn.SetEnabled(true);
    view.show();
    view.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    box = view.findChild<DecimalSpinBox*>("Sdsn");
    text = box->findChild<QLineEdit*>();
  }

  void Type(const char* keys) { QTest::keyClicks(box, keys); }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(box, key, modifiers);
  }
  [[nodiscard]] std::string Shown() const { return text->text().toStdString(); }
};

TEST(DecimalSpinBox, EditsAsAnyNumberBox) {
  DecimalBox d(false);
  card::ShowSer0(*d.w, "0215");  // 533
  ASSERT_EQ(d.Shown(), "533");

  // A click after the last digit puts the caret there, and it stays there when the
  // program shows SER_0 again before the operator types.
  QTest::mouseClick(d.text, Qt::LeftButton, {}, QPoint(d.text->width() - 4, d.text->height() / 2));
  EXPECT_EQ(d.text->cursorPosition(), 3);
  card::ShowSer0(*d.w, "0216");  // 534
  d.Press(Qt::Key_Backspace);
  d.Type("9");
  EXPECT_EQ(d.Shown(), "539");

  // Ctrl+A selects everything: what is typed takes its place.
  d.Press(Qt::Key_A, Qt::ControlModifier);
  d.Type("256");
  EXPECT_EQ(d.Shown(), "256");
  EXPECT_EQ(d.w->Ens0.Text(), "0100");

  d.Press(Qt::Key_Home);
  d.Press(Qt::Key_Delete);
  EXPECT_EQ(d.Shown(), "56");
  d.Press(Qt::Key_End);
  d.Type("1");
  EXPECT_EQ(d.Shown(), "561");
  d.Press(Qt::Key_Left);
  d.Press(Qt::Key_Home, Qt::ShiftModifier);  // selects "56"
  d.Type("4");
  EXPECT_EQ(d.Shown(), "41");
  EXPECT_EQ(d.text->cursorPosition(), 1);
  d.Press(Qt::Key_Up);
  EXPECT_EQ(d.Shown(), "42");
  EXPECT_EQ(d.w->Sdsn.Value(), 42);
  EXPECT_EQ(d.w->Ens0.Text(), "002A");

  // Moving into the box with Tab selects its number, so that typing replaces it.
  d.box->clearFocus();
  d.box->setFocus(Qt::TabFocusReason);
  d.Type("7");
  EXPECT_EQ(d.Shown(), "7");
}

TEST(DecimalSpinBox, ANumberSer0CannotTakeIsRefusedWithABeep) {
  DecimalBox d(true);  // Auto Chk SER_0: the twelve serial bits, 0..4095
  d.box->setFocus(Qt::TabFocusReason);
  const int beeps = d.w.beeper.Count();
  d.Type("5000");
  EXPECT_EQ(d.Shown(), "500");
  EXPECT_EQ(d.w->Ens0.Text(), "1F4X");
  EXPECT_EQ(d.w.beeper.Count(), beeps + 1);

  d.Press(Qt::Key_A, Qt::ControlModifier);
  d.Type("4095");
  d.Press(Qt::Key_Up);
  EXPECT_EQ(d.Shown(), "4095");
  EXPECT_EQ(d.w.beeper.Count(), beeps + 2);
  EXPECT_EQ(d.box->stepEnabled(), QAbstractSpinBox::StepDownEnabled);

  // The box keeps what the operator left in it when the keyboard moves on.
  d.Press(Qt::Key_A, Qt::ControlModifier);
  d.Press(Qt::Key_Delete);
  d.view.findChild<QLineEdit*>("Ens0")->setFocus();
  EXPECT_EQ(d.Shown(), "");
  EXPECT_EQ(d.w->Ens0.Text(), "000X");
}

// The keys reach the model's number box as they come from the keyboard: PageDown steps
// by ten, Shift+Delete cuts to the clipboard.
TEST(DecimalSpinBox, NativeKeysReachTheModel) {
  DecimalBox d(false);
  card::ShowSer0(*d.w, "0215");  // 533
  d.box->setFocus(Qt::TabFocusReason);
  d.Press(Qt::Key_PageDown);
  EXPECT_EQ(d.Shown(), "523");
  EXPECT_EQ(d.w->Sdsn.Value(), 523);
  d.Press(Qt::Key_Home);
  d.Press(Qt::Key_Right, Qt::ShiftModifier);
  d.Press(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(d.Shown(), "23");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("5"));
}

}  // namespace
}  // namespace kb::gui
