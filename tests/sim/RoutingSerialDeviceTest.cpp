#include <gtest/gtest.h>

#include <string>

#include "controls/VirtualClock.h"
#include "programmer/Protocol.h"
#include "programmer/SerialLink.h"
#include "sim/RoutingSerialDevice.h"
#include "sim/SimulatedSerialDevice.h"

namespace kb::sim {
namespace {

using programmer::OpenResult;

class RoutingTest : public ::testing::Test {
 protected:
  controls::VirtualClock clock;
  SimulatedProgrammer simulatedUnit{clock};
  SimulatedSerialDevice simulatedPort{simulatedUnit};
  SimulatedProgrammer otherUnit{clock};  // stands in for a device on a real port
  SimulatedSerialDevice systemPort{otherUnit};
  RoutingSerialDevice router{2, simulatedPort, systemPort};
  programmer::SerialLink link{router, [](const std::string&) {}};
  programmer::FrameBuffer frame;

  void Identify() {
    ASSERT_TRUE(link.ConfigurePort());
    programmer::PutCommand(frame, 'Q');
    ASSERT_EQ(link.WriteBytes(frame, 1).count, 1);
    clock.Advance(200);
  }
};

TEST_F(RoutingTest, TheSimulatedPortReachesTheSimulatorAndEveryOtherPortTheSystem) {
  ASSERT_EQ(link.OpenPort(2), OpenResult::Opened);
  EXPECT_TRUE(router.SimulatedOpen());
  EXPECT_EQ(simulatedPort.OpenPort(), 2);
  Identify();
  EXPECT_EQ(link.ReadBytes(frame, 34).count, 34);
  EXPECT_EQ(simulatedUnit.CommandHistory().size(), 1u);
  EXPECT_TRUE(otherUnit.CommandHistory().empty());
  link.ClosePort(false);
  EXPECT_FALSE(simulatedPort.IsOpen());

  ASSERT_EQ(link.OpenPort(5), OpenResult::Opened);
  EXPECT_FALSE(router.SimulatedOpen());
  EXPECT_EQ(systemPort.OpenPort(), 5);
  Identify();
  EXPECT_EQ(otherUnit.CommandHistory().size(), 1u);
  EXPECT_EQ(simulatedUnit.CommandHistory().size(), 1u);
  link.ClosePort(false);
  EXPECT_FALSE(router.IsOpen());
}

TEST_F(RoutingTest, OpenOutcomesPassThroughAndAClosedRouterRefusesEverything) {
  systemPort.SetOpenOutcome(OpenResult::Unavailable);
  EXPECT_EQ(router.Open(3), OpenResult::Unavailable);
  EXPECT_FALSE(router.IsOpen());
  systemPort.SetOpenOutcome(OpenResult::Failed);
  EXPECT_EQ(router.Open(3), OpenResult::Failed);

  std::uint8_t byte = 0;
  EXPECT_EQ(router.Read({&byte, 1}).error, programmer::SerialError::NotOpen);
  EXPECT_EQ(router.GetModemStatus().error, programmer::SerialError::NotOpen);
  EXPECT_EQ(router.SetRts(true).error, programmer::SerialError::NotOpen);

  ASSERT_EQ(router.Open(2), OpenResult::Opened);
  EXPECT_EQ(router.Open(2), OpenResult::Failed) << "one port per handle";
  EXPECT_TRUE(router.SimulatedOpen());
}

}  // namespace
}  // namespace kb::sim
