// The window with the system's serial ports and a port map: the port box's item
// hints name each port's device, and a port that will not open names its device
// and the system's reason in the message panel's hint.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "app/HcsMain.h"
#include "controls/Beeper.h"
#include "controls/VirtualClock.h"
#include "programmer/PortNames.h"
#include "programmer/posix/PosixSerialDevice.h"
#include "support/TempDir.h"

namespace kb {
namespace {

TEST(PortDevices, ThePortBoxAndAFailedOpenNameTheMappedDevice) {
  programmer::PortMap devices;
  for (int port = 1; port <= programmer::kOfferedPorts; ++port)
    devices[port] = "/nonexistent-keyburn-test/port" + std::to_string(port);
  testing::TempDir dir;
  controls::VirtualClock clock;
  controls::CountingBeeper beeper;
  programmer::PosixSerialDevice ports(devices);
  app::TKbrn kbrn(app::Host{clock, beeper, ports, dir.Path(), [] {}});

  ASSERT_EQ(kbrn.Cpsp.ItemHints().size(), static_cast<std::size_t>(programmer::kOfferedPorts));
  EXPECT_EQ(kbrn.Cpsp.ItemHints()[2], "/nonexistent-keyburn-test/port3");

  const int port = kbrn.Cpsp.ItemIndex() + 1;
  clock.Advance(200);
  EXPECT_EQ(kbrn.Pmsg.Caption(), "Init Error:   30");
  EXPECT_EQ(kbrn.Pmsg.Hint(),
            "COM" + std::to_string(port) + ": " + devices[port] + ": " + std::strerror(ENOENT));
  clock.Advance(3000);
  EXPECT_EQ(kbrn.Pmsg.Caption(), "SERIAL PORT IS USED");
  EXPECT_EQ(kbrn.Pmsg.Hint(),
            "COM" + std::to_string(port) + ": " + devices[port] + ": " + std::strerror(ENOENT));
}

}  // namespace
}  // namespace kb
