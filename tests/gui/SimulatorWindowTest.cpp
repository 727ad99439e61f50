#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controls/VirtualClock.h"
#include "gui/SimulatorWindow.h"

namespace kb::gui {
namespace {

TEST(SimulatorWindow, TheCardSlotAndTheFaultsAreTheOperatorsToChange) {
  controls::VirtualClock clock;
  sim::SimulatedProgrammer programmer(clock);
  SimulatorWindow window(programmer, 2);
  EXPECT_EQ(window.windowTitle(), QString("Simulated programmer on COM2"));
  auto* slot = window.findChild<QLabel*>("SimSlot");
  EXPECT_EQ(slot->text(), QString("No card in the slot."));

  QTest::mouseClick(window.findChild<QPushButton*>("SimInsert"), Qt::LeftButton);
  EXPECT_TRUE(programmer.HasCard());
  EXPECT_EQ(slot->text(), QString("A blank card is in the slot."));
  EXPECT_TRUE(window.findChild<QLabel*>("SimWords")->text().contains("SER_0"));

  auto* fault = window.findChild<QComboBox*>("SimFault");
  ASSERT_EQ(fault->count(), SimulatorWindow::FaultNames().size());
  fault->setCurrentIndex(1);
  fault->activated(1);
  EXPECT_TRUE(programmer.CurrentFaults().silent);
  fault->setCurrentIndex(9);
  fault->activated(9);
  EXPECT_EQ(programmer.CurrentFaults().forcedResult, std::optional<std::uint8_t>(133));
  fault->setCurrentIndex(0);
  fault->activated(0);
  EXPECT_EQ(programmer.CurrentFaults(), sim::Faults{});

  QTest::mouseClick(window.findChild<QPushButton*>("SimRemove"), Qt::LeftButton);
  EXPECT_FALSE(programmer.HasCard());
}

}  // namespace
}  // namespace kb::gui
