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

#include "app/ControlRules.h"
#include "card/CardImage.h"
#include "gui/MainWindowView.h"
#include "gui/SimulatorWindow.h"
#include "gui/WindowPlacement.h"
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
  EXPECT_TRUE(hint.startsWith(QString::fromStdString(s->Ccdf.Hint()) + "\n")) << hint.toStdString();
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

TEST(WindowPlacement, BesideTheMainWindowWhereThereIsRoomElseBelowAboveOrOver) {
  const QSize second(300, 400);
  struct Case {
    const char* what;
    QRect main;
    QRect screen;
    QPoint expected;
  };
  const Case cases[] = {
      {"right", {100, 100, 638, 454}, {0, 0, 1920, 1080}, {754, 100}},
      {"right, raised to stay on screen", {100, 900, 638, 100}, {0, 0, 1920, 1080}, {754, 680}},
      {"left", {1200, 100, 638, 454}, {0, 0, 1920, 1080}, {884, 100}},
      {"below", {100, 10, 638, 300}, {0, 0, 1024, 768}, {100, 326}},
      {"above", {100, 450, 638, 300}, {0, 0, 1024, 768}, {100, 34}},
      {"over, on a 1024 x 768 screen", {219, 209, 638, 454}, {0, 0, 1024, 768}, {724, 209}},
      {"over, on a second screen", {1243, 209, 638, 454}, {1024, 0, 1024, 768}, {1748, 209}},
      {"larger than the screen", {0, 0, 638, 454}, {0, 0, 200, 200}, {0, 0}},
  };
  for (const Case& c : cases) {
    const QPoint place = PlaceBeside(c.main, second, c.screen);
    EXPECT_EQ(place, c.expected) << c.what;
    if (second.width() <= c.screen.width() && second.height() <= c.screen.height()) {
      EXPECT_TRUE(c.screen.contains(QRect(place, second))) << c.what;
    }
  }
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

}  // namespace
}  // namespace kb::gui
