// Where the keyboard is when the window starts, what the workfile box's hint says,
// and where the simulated programmer's window opens.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <initializer_list>

#include "app/ControlRules.h"
#include "card/CardImage.h"
#include "controls/VirtualClock.h"
#include "gui/MainWindowView.h"
#include "gui/SimulatorWindow.h"
#include "gui/WindowPlacement.h"
#include "sim/SimulatedProgrammer.h"
#include "store/Workfile.h"
#include "support/RunStory.h"

namespace kb::gui {
namespace {

TEST(StartFocus, ManualEntryStartsInSer0OfTheDataToProgram) {
  kb::testing::RunStory s;
  MainWindowView view(*s);
  view.show();
  s.RunToIdle();
  QCoreApplication::processEvents();
  EXPECT_EQ(view.focusWidget(), view.findChild<QLineEdit*>("Ens0"));
}

TEST(StartFocus, InputFromFileStartsOnTheFirstPagingButtonThatWorks) {
  kb::testing::RunStory s;
  s->RGem.SetItemIndex(app::kModeInputFromFile);
  for (const std::uint16_t serial : {std::uint16_t{5}, std::uint16_t{9}}) {
    card::CardImage image{};
    image[6] = serial;
    ASSERT_TRUE(store::TableChanged(store::RecordCardInTable(s->Workfile, serial, 0, image)));
  }
  MainWindowView view(*s);
  view.show();
  s.RunToIdle();
  QCoreApplication::processEvents();
  // The blank card in the slot (serial 0) comes before the first card: FIRST and
  // PRIOR have nowhere to go, NEXT has.
  ASSERT_FALSE(s->Bfst.Enabled());
  ASSERT_TRUE(s->Bnxt.Enabled());
  EXPECT_EQ(view.focusWidget(), view.findChild<QPushButton*>("Bnxt"));
}

TEST(StartFocus, AnOperatorsChoiceBeforeTheFirstCardStays) {
  kb::testing::RunStory s;
  MainWindowView view(*s);
  view.show();
  // Before the run has read a card, the operator picks the entry mode Manual Entry.
  auto* manual = view.findChild<QRadioButton*>("RGem_1");
  QTest::mouseClick(manual, Qt::LeftButton);
  ASSERT_EQ(s->Focus(), &s->RGem);
  s.RunToIdle();
  QCoreApplication::processEvents();
  EXPECT_EQ(view.focusWidget(), manual);
}

TEST(WorkfileHint, NamesThePathOfTheOpenWorkfile) {
  kb::testing::RunStory s;
  MainWindowView view(*s);
  ASSERT_TRUE(s->Workfile.OpenName.has_value());
  const QString path =
      QString::fromStdString((s.dir.Path() / (*s->Workfile.OpenName + ".kbw")).string());
  const QString hint = view.findChild<QComboBox*>("Ccdf")->toolTip();
  EXPECT_TRUE(hint.startsWith(QString::fromStdString(s->Ccdf.OwnHint()) + "\n"))
      << hint.toStdString();
  EXPECT_TRUE(hint.endsWith(path)) << hint.toStdString() << " / " << path.toStdString();

  // Another workfile opened: the hint names it when it is next shown.
  s->Ccdf.OperatorType("Other");
  s->Bopn.SetEnabled(true);
  s->Bopn.Click();
  ASSERT_EQ(s->Workfile.OpenName, std::optional<std::string>("Other"));
  auto* box = view.findChild<QComboBox*>("Ccdf");
  QHelpEvent show(QEvent::ToolTip, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
  QCoreApplication::sendEvent(box, &show);
  EXPECT_TRUE(
      box->toolTip().endsWith(QString::fromStdString((s.dir.Path() / "Other.kbw").string())))
      << box->toolTip().toStdString();
}

// Qt shows a disabled widget's tooltip and a label's as any other: each is the model's hint.
TEST(WorkfileHint, ADisabledBoxAndThePanelsShowTheModelsHintAndNoneStaysOverAnOpenList) {
  kb::testing::RunStory s;
  MainWindowView view(*s);
  view.show();
  s.RunToIdle();
  QCoreApplication::processEvents();
  auto* box = view.findChild<QComboBox*>("Ccdf");
  ASSERT_FALSE(box->isEnabled());
  EXPECT_EQ(box->lineEdit()->maxLength(), s->Ccdf.MaxLength());
  const auto tipOver = [](QWidget* widget) {
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  for (const controls::Control* control :
       std::initializer_list<const controls::Control*>{&s->Ccdf, &s->Pmsg, &s->Pdat, &s->Bdel}) {
    auto* widget = view.findChild<QWidget*>(QString::fromStdString(control->Name()));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(tipOver(widget), QString::fromStdString(control->Hint())) << control->Name();
  }
  // The port box's list opens: the tip shown over the box is gone.
  auto* port = view.findChild<QComboBox*>("Cpsp");
  EXPECT_EQ(tipOver(port), QString::fromStdString(s->Cpsp.Hint()));
  port->setEnabled(true);
  port->showPopup();
  QCoreApplication::processEvents();
  EXPECT_FALSE(QToolTip::isVisible());
  port->hidePopup();
}

TEST(WindowPlacement, TheSimulatorWindowOpensWhollyOnTheScreen) {
  kb::testing::RunStory s;
  MainWindowView view(*s);
  view.show();
  SimulatorWindow simulator(s.programmer, 2);
  simulator.show();
  MoveBeside(simulator, view);
  const QRect screen = view.screen()->availableGeometry();
  ASSERT_EQ(screen.size(), QSize(1024, 768));  // the test platform's screen
  EXPECT_TRUE(screen.contains(simulator.frameGeometry()))
      << simulator.frameGeometry().x() << "," << simulator.frameGeometry().y() << " "
      << simulator.frameGeometry().width() << "x" << simulator.frameGeometry().height();
}

// The window manager may put the main window elsewhere, and draw the frames, only
// after both windows are shown: the simulator window follows, frame beside frame, and
// stays where the operator puts it once they have moved it. A small main window, so that
// the test screen has room beside it.
TEST(WindowPlacement, TheSimulatorWindowStaysBesideTheMainWindowUntilTheOperatorMovesIt) {
  QWidget main;
  main.setFixedSize(300, 200);
  main.move(20, 30);
  main.show();
  controls::VirtualClock clock;
  sim::SimulatedProgrammer programmer(clock);
  SimulatorWindow simulator(programmer, 2);
  simulator.show();
  auto* keeper = new KeepBeside(simulator, main);
  ASSERT_NE(main.frameGeometry(), main.geometry()) << "the test platform draws frames";

  auto expectBeside = [&](const char* when) {
    QCoreApplication::processEvents();
    const QRect mainFrame = main.frameGeometry();
    const QRect frame = simulator.frameGeometry();
    EXPECT_FALSE(frame.intersects(mainFrame)) << when;
    EXPECT_EQ(frame.left(), mainFrame.right() + 1 + 16) << when << ": 16 pixels between the frames";
    EXPECT_EQ(frame.top(), mainFrame.top()) << when;
  };
  expectBeside("at the start");
  main.move(200, 100);  // the window manager's own place for it
  expectBeside("after the main window moved");

  simulator.move(600, 10);  // the operator's place for it
  QCoreApplication::processEvents();
  EXPECT_FALSE(keeper->Following());
  main.move(100, 150);
  QCoreApplication::processEvents();
  EXPECT_EQ(simulator.frameGeometry().topLeft(), QPoint(600, 10));
}

// Closed, the simulator window comes back with F7 in the main window; without the
// simulated programmer F7 does nothing.
TEST(WindowPlacement, F7ShowsTheClosedSimulatorWindowAgain) {
  kb::testing::RunStory s;
  MainWindowView view(*s);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  QTest::keyClick(view.windowHandle(), Qt::Key_F7);  // no simulator window: nothing

  SimulatorWindow simulator(s.programmer, 2);
  view.SetSimulatorWindow(&simulator);
  simulator.show();
  EXPECT_TRUE(simulator.close());
  EXPECT_FALSE(simulator.isVisible());
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  QTest::keyClick(view.windowHandle(), Qt::Key_F7);
  EXPECT_TRUE(simulator.isVisible());
  QTest::mouseClick(simulator.findChild<QPushButton*>("SimRemove"), Qt::LeftButton);
  EXPECT_FALSE(s.programmer.HasCard()) << "the card slot is the operator's again";
}

}  // namespace
}  // namespace kb::gui
