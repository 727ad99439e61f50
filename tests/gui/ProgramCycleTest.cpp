// The real window driven through one program cycle with the simulated programmer:
// the operator's keys and clicks go through the widgets, time through the virtual
// clock.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "gui/MainWindowView.h"
#include "support/RunStory.h"

namespace kb::gui {
namespace {

TEST(ProgramCycle, TheOperatorProgramsACardThroughTheWindow) {
  testing::RunStory s;
  MainWindowView view(*s);
  view.show();
  s.RunToIdle();
  auto* message = view.findChild<QLabel*>("Pmsg");
  auto* program = view.findChild<QPushButton*>("Bprg");
  auto* ser0 = view.findChild<QLineEdit*>("Ens0");
  ASSERT_TRUE(program->isEnabled());
  ASSERT_TRUE(ser0->isEnabled());

  // SER_0 reads 001X from the built-in settings, the X standing for the check
  // digit: free the digit left of it and type 7.
  ser0->setFocus();
  ser0->setCursorPosition(3);
  QTest::keyClick(ser0, Qt::Key_Backspace);
  QTest::keyClick(ser0, Qt::Key_7);
  EXPECT_EQ(ser0->text(), QString("007X"));
  EXPECT_EQ(ser0->cursorPosition(), 3);
  EXPECT_EQ(view.findChild<QSpinBox*>("Sdsn")->value(), 7);

  const std::int64_t idle = s.AdvanceUntilNext(600);
  QTest::mouseClick(program, Qt::LeftButton);
  s.clock.AdvanceTo(idle + 2600);
  EXPECT_EQ(message->text(), QString("CARD PROGRAM OK."));
  EXPECT_FALSE(program->isEnabled());
  s.clock.AdvanceTo(idle + 4600);
  EXPECT_EQ(view.findChild<QLabel*>("Pcdn")->text(), QString("    1"));
  s.AdvanceUntilNext(600);
  EXPECT_EQ(view.findChild<QLineEdit*>("Eos0")->text(), QString("0078"));  // with its check digit
  EXPECT_EQ(view.findChild<QLineEdit*>("Eot0")->text(), view.findChild<QLineEdit*>("Ek22")->text());
  EXPECT_TRUE(program->isEnabled());
  EXPECT_EQ(program->text(), QString("&PROGRAM"));
}

}  // namespace
}  // namespace kb::gui
