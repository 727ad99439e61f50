// The simulated programmer's window mirrored from its model: the operator's clicks,
// choices and numbers reach the device, and the window shows what the device holds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "controls/Beeper.h"
#include "controls/VirtualClock.h"
#include "gui/SecondaryWindow.h"
#include "sim/FaultChoices.h"
#include "sim/window/SimulatorWindow.h"

namespace kb::gui {
namespace {

TEST(SimulatorWindow, TheCardSlotAndTheFaultsAreTheOperatorsToChange) {
  controls::VirtualClock clock;
  controls::CountingBeeper beeper;
  sim::SimulatedProgrammer programmer(clock);
  sim::SimulatorWindow model(programmer, 2, clock, beeper);
  QWidget main;
  SecondaryWindow window(model, clock, main);
  EXPECT_EQ(window.windowTitle(), QString("Simulated programmer on COM2"));
  EXPECT_TRUE(window.isVisible());
  auto* slot = window.findChild<QLabel*>("SimSlot");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->text(), QString("No card in the slot."));

  QTest::mouseClick(window.findChild<QPushButton*>("SimInsert"), Qt::LeftButton);
  EXPECT_TRUE(programmer.HasCard());
  EXPECT_EQ(slot->text(), QString("A blank card is in the slot."));
  auto* words = window.findChild<QLabel*>("SimWords");
  EXPECT_TRUE(words->text().contains("SER_0           0000")) << words->text().toStdString();
  EXPECT_TRUE(QFontInfo(words->font()).fixedPitch());

  auto* fault = window.findChild<QComboBox*>("SimFault");
  ASSERT_EQ(fault->count(), static_cast<int>(sim::kFaultChoices.size()));
  fault->setCurrentIndex(1);
  fault->activated(1);
  EXPECT_TRUE(programmer.CurrentFaults().silent);
  fault->setCurrentIndex(9);
  fault->activated(9);
  EXPECT_EQ(programmer.CurrentFaults().forcedResult, std::optional<std::uint8_t>(133));
  // The number box takes the model's limits and steps through the model.
  auto* number = window.findChild<QSpinBox*>("SimErrorNumber");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->minimum(), sim::kFirstCardErrorNumber);
  EXPECT_EQ(number->maximum(), sim::kLastCardErrorNumber);
  number->stepBy(1);
  EXPECT_EQ(programmer.CurrentFaults().forcedResult, std::optional<std::uint8_t>(134));
  fault->setCurrentIndex(0);
  fault->activated(0);
  EXPECT_EQ(programmer.CurrentFaults(), sim::Faults{});

  QTest::mouseClick(window.findChild<QPushButton*>("SimRemove"), Qt::LeftButton);
  EXPECT_FALSE(programmer.HasCard());
  EXPECT_EQ(slot->text(), QString("No card in the slot."));

  // The window manager's close hides it through the model.
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(model.Shown());
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace kb::gui
