#include <gtest/gtest.h>

#include <fstream>

#include "programmer/PortMap.h"
#include "support/TempDir.h"

namespace kb::programmer {
namespace {

TEST(PortMap, ReadsPortsAndDevicesSkippingCommentsBlankLinesAndCarriageReturns) {
  const PortMapFile file = ParsePortMap(
      "# adapters on the bench\r\n"
      "COM3 /dev/serial/by-id/usb-FTDI_FT232R-if00-port0\r\n"
      "\n"
      "   \t\n"
      "  com4\t /dev/ttyACM0  \n"
      "16 /dev/My Adapter");  // the path is the rest of the line; no final line end
  EXPECT_TRUE(file.Clean());
  EXPECT_EQ(file.Summary(), "");
  const PortMap expected{{3, "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"},
                         {4, "/dev/ttyACM0"},
                         {16, "/dev/My Adapter"}};
  EXPECT_EQ(file.devices, expected);
  // A byte order mark before the first line, as Windows editors write it.
  EXPECT_EQ(ParsePortMap("\xEF\xBB\xBF"
                         "COM3 /dev/ttyUSB0\r\n")
                .devices,
            (PortMap{{3, "/dev/ttyUSB0"}}));
}

TEST(PortMap, IgnoresAndReportsLinesThatDoNotParseAndKeepsTheRest) {
  const PortMapFile file = ParsePortMap(
      "COM1 /dev/ttyUSB0\n"
      "COMX /dev/ttyUSB1\n"
      "COM17 /dev/ttyUSB2\n"
      "COM2\n"
      "COM3 ttyUSB3\n"
      "COM1 /dev/ttyUSB4\n"
      "/dev/ttyUSB5 COM6\n"
      "COM5 /dev/ttyUSB5\n");
  EXPECT_EQ(file.devices, (PortMap{{1, "/dev/ttyUSB0"}, {5, "/dev/ttyUSB5"}}));
  ASSERT_EQ(file.ignored.size(), 6U);
  EXPECT_EQ(file.ignored[0].line, 2);
  EXPECT_EQ(file.ignored[0].text, "COMX /dev/ttyUSB1");
  EXPECT_EQ(file.ignored[5].line, 7);
  EXPECT_EQ(file.Summary(), "Ports.txt: lines 2, 3, 4, 5, 6, 7 ignored");
  EXPECT_EQ(file.Details(),
            "Ports.txt: lines 2, 3, 4, 5, 6, 7 ignored\n"
            "line 2: COMX /dev/ttyUSB1 (not a port name COM1..COM16)\n"
            "line 3: COM17 /dev/ttyUSB2 (not a port name COM1..COM16)\n"
            "line 4: COM2 (no device after the port name)\n"
            "line 5: COM3 ttyUSB3 (the device is not an absolute path)\n"
            "line 6: COM1 /dev/ttyUSB4 (COM1 is already given on an earlier line)\n"
            "line 7: /dev/ttyUSB5 COM6 (not a port name COM1..COM16)");
  EXPECT_EQ(ParsePortMap("COM9\n").Summary(), "Ports.txt: line 1 ignored");
}

TEST(PortMap, AMissingFileIsAnEmptyMapAndAnUnreadableOneIsReported) {
  testing::TempDir dir;
  const PortMapFile none = ReadPortMapFile(dir.Path());
  EXPECT_TRUE(none.Clean());
  EXPECT_TRUE(none.devices.empty());

  std::ofstream(dir.Path() / "Ports.txt") << "COM2 /dev/ttyUSB0\nbad\n";
  const PortMapFile read = ReadPortMapFile(dir.Path());
  EXPECT_EQ(read.devices, (PortMap{{2, "/dev/ttyUSB0"}}));
  EXPECT_EQ(read.Summary(), "Ports.txt: line 2 ignored");

  testing::TempDir folder;
  std::filesystem::create_directory(folder.Path() / "Ports.txt");
  const PortMapFile unreadable = ReadPortMapFile(folder.Path());
  EXPECT_FALSE(unreadable.Clean());
  EXPECT_TRUE(unreadable.devices.empty());
  EXPECT_TRUE(unreadable.Summary().starts_with("Ports.txt cannot be read: "))
      << unreadable.Summary();

  // A file far larger than any port map is not read whole.
  testing::TempDir large;
  std::ofstream(large.Path() / "Ports.txt") << std::string(1 << 20, '#');
  EXPECT_EQ(ReadPortMapFile(large.Path()).Summary(),
            "Ports.txt cannot be read: too large for a port map");
}

}  // namespace
}  // namespace kb::programmer
