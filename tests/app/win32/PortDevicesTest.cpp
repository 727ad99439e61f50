// The window with the Windows serial ports: a port that does not exist shows what it
// shows on Linux ("Init Error:   30", then "SERIAL PORT IS USED"), and the panel's hint
// names the port's device and the system's reason.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/HcsMain.h"
#include "controls/Beeper.h"
#include "controls/VirtualClock.h"
#include "programmer/PortNames.h"
#include "programmer/win32/Win32SerialDevice.h"
#include "support/TempDir.h"

namespace kb {
namespace {

// An offered port that this system has no device for.
int MissingPort() {
  for (int port = programmer::kOfferedPorts; port >= 1; --port) {
    wchar_t target[512];
    const std::wstring name = L"COM" + std::to_wstring(port);
    if (QueryDosDeviceW(name.c_str(), target, 512) == 0) return port;
  }
  return 0;
}

TEST(Win32PortDevices, AMissingPortShowsTheTextsOfLinuxAndNamesItsDevice) {
  const int port = MissingPort();
  ASSERT_NE(port, 0) << "every offered port has a device here";
  testing::TempDir dir;
  controls::VirtualClock clock;
  controls::CountingBeeper beeper;
  programmer::Win32SerialDevice ports;
  app::TKbrn kbrn(app::Host{clock, beeper, ports, dir.Path(), [] {}});
  EXPECT_EQ(kbrn.Cpsp.ItemHints()[static_cast<std::size_t>(port - 1)],
            "\\\\.\\COM" + std::to_string(port));

  kbrn.Cpsp.OperatorSelect(port - 1);
  const std::string named =
      "COM" + std::to_string(port) + ": \\\\.\\COM" + std::to_string(port) + ": ";
  clock.Advance(200);
  EXPECT_EQ(kbrn.Pmsg.Caption(), "Init Error:   30");
  EXPECT_TRUE(kbrn.Pmsg.Hint().starts_with(named)) << kbrn.Pmsg.Hint();
  EXPECT_GT(kbrn.Pmsg.Hint().size(), named.size()) << "the system's reason";
  EXPECT_EQ(ports.LastOpenError(), static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
  clock.Advance(3000);
  EXPECT_EQ(kbrn.Pmsg.Caption(), "SERIAL PORT IS USED");
}

}  // namespace
}  // namespace kb
