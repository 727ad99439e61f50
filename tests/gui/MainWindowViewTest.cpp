#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include "gui/MainWindowView.h"
#include "support/TestWindow.h"

namespace kb::gui {
namespace {

using testing::TestWindow;

TEST(MainWindowView, ShowsEveryControlAtItsDesignPlace) {
  TestWindow w;
  MainWindowView view(*w);
  view.show();
  EXPECT_EQ(view.size(), QSize(638, 454));
  EXPECT_EQ(view.windowTitle(), QString("ZORVAN HCS410 PROGRAMMER       "));
  for (controls::Control* control : w->Controls()) {
    if (control == &w->Tsht) continue;
    auto* widget = view.findChild<QWidget*>(QString::fromStdString(control->Name()));
    ASSERT_NE(widget, nullptr) << control->Name();
    const auto& b = control->Bounds();
    EXPECT_EQ(widget->pos(), QPoint(b.left, b.top)) << control->Name();
    if (b.width > 0) {
      // A control is only ever wider, where its text needs it (TextFit).
      EXPECT_EQ(widget->height(), b.height) << control->Name();
      EXPECT_GE(widget->width(), b.width) << control->Name();
    }
    EXPECT_EQ(widget->isEnabled(), control->Enabled()) << control->Name();
  }
  auto* program = view.findChild<QPushButton*>("Bprg");
  EXPECT_EQ(program->text(), QString("&PROGRAM"));
  EXPECT_EQ(view.findChild<QComboBox*>("Cpsp")->count(), 8);
  EXPECT_EQ(view.findChild<QLabel*>("Pdat")->text(), QString("14. 12. 2026."));
}

TEST(MainWindowView, FollowsTheModel) {
  TestWindow w;
  MainWindowView view(*w);
  w->Pmsg.SetCaption("INIT SERIAL PORT");
  w->Bdel.SetEnabled(true);
  w->Ens0.SetText("123X");
  w->Clan.SetItemIndex(1);
  w->ShowTitle();
  w->Cpsp.SetItemHints({"/dev/ttyS0", "/dev/ttyUSB0"});
  EXPECT_EQ(view.findChild<QLabel*>("Pmsg")->text(), QString("INIT SERIAL PORT"));
  auto* ports = view.findChild<QComboBox*>("Cpsp");
  EXPECT_EQ(ports->itemData(1, Qt::ToolTipRole).toString(), QString("/dev/ttyUSB0"));
  EXPECT_EQ(ports->itemData(2, Qt::ToolTipRole).toString(), QString());
  EXPECT_TRUE(view.findChild<QPushButton*>("Bdel")->isEnabled());
  EXPECT_EQ(view.findChild<QLineEdit*>("Ens0")->text(), QString("123X"));
  EXPECT_EQ(view.windowTitle(), QString::fromUtf8("ZORVAN HCS410 PROGRAMOZÓ       "));
}

TEST(MainWindowView, KeysTypedIntoAWordFieldGoToTheModelWithTheCaret) {
  TestWindow w;
  MainWindowView view(*w);
  view.show();
  w->Enu0.SetEnabled(true);
  w->Enu0.SetText("1234");
  std::string seen;
  int caretSeen = -1;
  w->Enu0.OnKeyPress = [&](char& key) {
    seen += key;
    caretSeen = w->Enu0.Caret();
    key = 0;  // consumed: the widget must not insert it by itself
  };
  auto* field = view.findChild<QLineEdit*>("Enu0");
  field->setFocus();
  field->setCursorPosition(2);
  QTest::keyClick(field, Qt::Key_A);
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(seen, "a\b");
  EXPECT_EQ(caretSeen, 2);
  EXPECT_EQ(field->text(), QString("1234"));

  // Paste and forward delete never change a word field.
  w->Enu0.OnKeyPress = nullptr;
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Delete);
  EXPECT_EQ(w->Enu0.Text(), "1234");
  EXPECT_EQ(field->text(), QString("1234"));
  field->selectAll();
  EXPECT_FALSE(field->hasSelectedText());
}

TEST(MainWindowView, AccessKeysOfDisabledButtonsNeverTypeIntoAField) {
  TestWindow w;
  MainWindowView view(*w);
  view.show();
  w->Bsrc.SetEnabled(false);  // &SEARCH
  auto* box = view.findChild<QComboBox*>("Ccdf");
  const std::string name = w->Ccdf.Text();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
  QTest::keyClick(box->lineEdit(), Qt::Key_S, Qt::AltModifier);
  EXPECT_EQ(w->Ccdf.Text(), name);
  QTest::keyClick(box->lineEdit(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_TRUE(box->view()->isVisible()) << "Alt+Down still opens the list";
  box->hidePopup();
  QTest::keyClick(box->lineEdit(), Qt::Key_S);
  EXPECT_EQ(w->Ccdf.Text(), name + "s") << "plain typing still types";
}

// Tab and Shift+Tab, pressed on the keyboard, go where the model's tab order says.
TEST(MainWindowView, TabFollowsTheModelsTabOrder) {
  TestWindow w;
  MainWindowView view(*w);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  const auto nameOf = [](const controls::Window::TabTarget& target) {
    return QString::fromStdString(target.control->Name() +
                                  (target.item >= 0 ? "_" + std::to_string(target.item) : ""));
  };
  const controls::Window::TabTarget first = w->NextTabStop(nullptr, false);
  ASSERT_NE(first.control, nullptr);
  view.findChild<QWidget*>(nameOf(first))->setFocus();
  controls::Control* at = first.control;
  for (int i = 0; i < 6; ++i) {
    const bool backwards = i >= 4;
    const controls::Window::TabTarget next = w->NextTabStop(at, backwards);
    ASSERT_NE(next.control, nullptr);
    QTest::keyClick(view.windowHandle(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), nameOf(next).toStdString())
        << i;
    at = next.control;
  }
}

TEST(MainWindowView, TheWindowManagersCloseTakesTheExitPath) {
  TestWindow w;
  MainWindowView view(*w);
  view.show();
  EXPECT_FALSE(view.close()) << "the window stays until the model has ended";
  EXPECT_TRUE(view.isVisible());
  EXPECT_EQ(w->Run.State, 900) << "before the first card, EXIT goes straight to the closing step";
  w.clock.Advance(600);
  EXPECT_TRUE(w.terminated);
}

// Escape presses EXIT, the window's cancel button, from wherever the keyboard is; but
// while a box's list is open it only closes the list, in the drop-down lists and in the
// editable workfile box alike. The key goes in through the window system, as a real
// key press does, so that the window's shortcuts see it first.
TEST(MainWindowView, EscapeClosesAnOpenListAndPressesExitOnlyOtherwise) {
  TestWindow w;
  MainWindowView view(*w);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  int exits = 0;
  w->Bext.OnClick = [&] { ++exits; };
  int boxes = 0;
  for (controls::Control* control : w->Controls()) {
    if (dynamic_cast<controls::ComboBox*>(control) == nullptr) continue;
    ++boxes;
    control->SetEnabled(true);
    auto* box = view.findChild<QComboBox*>(QString::fromStdString(control->Name()));
    box->setFocus();
    box->showPopup();
    QWindow* list = box->view()->window()->windowHandle();
    ASSERT_TRUE(box->view()->isVisible()) << control->Name();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(box->view()->isVisible()) << control->Name();
    EXPECT_EQ(exits, 0) << control->Name();
    EXPECT_TRUE(view.isVisible());

    // The list is closed now: Escape leaves.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(view.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(exits, 1) << control->Name();
    exits = 0;
  }
  EXPECT_EQ(boxes, 7);

  // With no list open, Escape leaves from every control that can take the keyboard.
  for (controls::Control* control : w->Controls()) {
    if (control == &w->Tsht) continue;
    control->SetEnabled(true);
    auto* widget = view.findChild<QWidget*>(QString::fromStdString(control->Name()));
    if (const auto radios = widget->findChildren<QRadioButton*>(); !radios.isEmpty())
      widget = radios.front();
    if (widget->focusPolicy() == Qt::NoFocus) continue;
    widget->setFocus();
    ASSERT_TRUE(widget->hasFocus()) << control->Name();
    QTest::keyClick(view.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(exits, 1) << control->Name();
    exits = 0;
  }
}

TEST(MainWindowView, OperatorChoicesReachTheModel) {
  TestWindow w;
  MainWindowView view(*w);
  view.show();
  int clicks = 0;
  w->Bext.OnClick = [&] { ++clicks; };
  QTest::mouseClick(view.findChild<QPushButton*>("Bext"), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);

  int changes = 0;
  w->Cpsp.OnChange = [&] { ++changes; };
  auto* port = view.findChild<QComboBox*>("Cpsp");
  port->activated(3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(w->Cpsp.ItemIndex(), 3);
  EXPECT_TRUE(w->Cpsp.Focused());
}

}  // namespace
}  // namespace kb::gui
