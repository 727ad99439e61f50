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
#include "app/StationWindow.h"
#include "card/CardImage.h"
#include "controls/VirtualClock.h"
#include "gui/MainWindowView.h"
#include "gui/SecondaryWindow.h"
#include "gui/WindowPlacement.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/window/SimulatorWindow.h"
#include "store/Workfile.h"
#include "support/RunStory.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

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
  sim::SimulatorWindow model(s.programmer, 2, s.clock, s.beeper);
  MainWindowView view(*s);
  view.show();
  view.SetSimulatorWindow(model);
  QCoreApplication::processEvents();
  const QWidget& simulator = *view.Simulator();
  ASSERT_TRUE(simulator.isVisible());
  const QRect screen = view.screen()->availableGeometry();
  ASSERT_EQ(screen.size(), QSize(1024, 768));  // the test platform's screen
  EXPECT_TRUE(screen.contains(simulator.frameGeometry()))
      << simulator.frameGeometry().x() << "," << simulator.frameGeometry().y() << " "
      << simulator.frameGeometry().width() << "x" << simulator.frameGeometry().height();
}

// The window manager may put the main window elsewhere, and draw the frames, only
// after both windows are shown: a secondary window follows, frame beside frame, and
// stays where the operator puts it once they have moved it. Both secondary windows
// keep so. A small main window, so that the test screen has room beside it.
TEST(WindowPlacement, ASecondaryWindowStaysBesideTheMainWindowUntilTheOperatorMovesIt) {
  kb::testing::TestWindow w;
  sim::SimulatorWindow simulatorModel(w.programmer, 2, w.clock, w.beeper);
  w->StationForm().Open();
  for (controls::Window* model : {static_cast<controls::Window*>(&simulatorModel),
                                  static_cast<controls::Window*>(&w->StationForm())}) {
    QWidget main;
    main.setFixedSize(300, 200);
    main.move(20, 30);
    main.show();
    SecondaryWindow second(*model, w.clock, main);
    ASSERT_TRUE(second.isVisible()) << model->Name();
    ASSERT_NE(main.frameGeometry(), main.geometry()) << "the test platform draws frames";

    auto expectBeside = [&](const char* when) {
      QCoreApplication::processEvents();
      const QRect mainFrame = main.frameGeometry();
      const QRect frame = second.frameGeometry();
      EXPECT_FALSE(frame.intersects(mainFrame)) << model->Name() << " " << when;
      EXPECT_EQ(frame.left(), mainFrame.right() + 1 + 16)
          << model->Name() << " " << when << ": 16 pixels between the frames";
      EXPECT_EQ(frame.top(), mainFrame.top()) << model->Name() << " " << when;
    };
    expectBeside("at the start");
    main.move(200, 100);  // the window manager's own place for it
    expectBeside("after the main window moved");

    second.move(600, 10);  // the operator's place for it
    QCoreApplication::processEvents();
    main.move(100, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(second.frameGeometry().topLeft(), QPoint(600, 10)) << model->Name();
  }
}

// Closed, the simulator window comes back with F7 in the main window; without the
// simulated programmer F7 does nothing.
TEST(WindowPlacement, F7ShowsTheClosedSimulatorWindowAgain) {
  kb::testing::RunStory s;
  sim::SimulatorWindow model(s.programmer, 2, s.clock, s.beeper);
  MainWindowView view(*s);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  QTest::keyClick(view.windowHandle(), Qt::Key_F7);  // no simulator window: nothing

  view.SetSimulatorWindow(model);
  SecondaryWindow& simulator = *view.Simulator();
  EXPECT_TRUE(simulator.isVisible());
  EXPECT_TRUE(simulator.close());
  EXPECT_FALSE(simulator.isVisible());
  EXPECT_FALSE(model.Shown());
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  QTest::keyClick(view.windowHandle(), Qt::Key_F7);
  EXPECT_TRUE(model.Shown());
  EXPECT_TRUE(simulator.isVisible());
  QTest::mouseClick(simulator.findChild<QPushButton*>("SimRemove"), Qt::LeftButton);
  EXPECT_FALSE(s.programmer.HasCard()) << "the card slot is the operator's again";
}

// Each instance running holds a slot of its own until it ends, and its main window starts
// that many offsets from the design place; a slot freed is the next instance's.
TEST(WindowPlacement, EachInstanceRunningHoldsASlotOfItsOwn) {
  kb::testing::TempDir runtime;
  std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
  const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.Path().string()));
  {
    auto first = std::make_unique<InstanceSlot>();
    const InstanceSlot second;
    EXPECT_EQ(first->Slot(), 0);
    EXPECT_EQ(second.Slot(), 1);
    first.reset();
    const InstanceSlot third;
    EXPECT_EQ(third.Slot(), 0) << "the first instance has ended";

    QWidget main;
    const controls::Rect design{219, 209, 638, 454};
    PlaceForInstance(main, design, second.Slot());
    EXPECT_EQ(main.pos(), QPoint(219 + controls::kInstanceOffset, 209 + controls::kInstanceOffset));
  }
  qputenv("XDG_RUNTIME_DIR", before);
}

}  // namespace
}  // namespace kb::gui
