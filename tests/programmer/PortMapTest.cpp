/*
 * Pins down how the text of a port map becomes a map from port number to device path, and what
 * happens to lines that do not fit. Two tests hand text straight to ParsePortMap; the third goes
 * through ReadPortMapFile, which looks for Ports.txt in the given folder. Clean() turns false for
 * ignored lines as well as for a file that cannot be read, but stays true when there is no file.
 */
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
  // "com4" and the bare "16" are as good as "COM3".
  EXPECT_TRUE(file.Clean());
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
  // COM1 keeps its first device; the later line for it is reported, not applied.
  EXPECT_EQ(file.devices, (PortMap{{1, "/dev/ttyUSB0"}, {5, "/dev/ttyUSB5"}}));
  ASSERT_EQ(file.ignored.size(), 6U);
  // Lines are counted from 1.
  EXPECT_EQ(file.ignored[0].line, 2);
  EXPECT_EQ(file.ignored[0].text, "COMX /dev/ttyUSB1");
  EXPECT_EQ(file.ignored[5].line, 7);
  using P = PortMapProblem;
  // COM17 is refused as a name, while 16 was accepted above.
  const P problems[] = {P::NotAPortName, P::NotAPortName, P::NoDevice,
                        P::NotAbsolute,  P::GivenTwice,   P::NotAPortName};
  for (std::size_t i = 0; i < file.ignored.size(); ++i)
    EXPECT_EQ(file.ignored[i].problem, problems[i]) << file.ignored[i].text;
  EXPECT_EQ(file.ignored[4].port, 1);
  EXPECT_FALSE(file.Clean());
}

TEST(PortMap, AMissingFileIsAnEmptyMapAndAnUnreadableOneIsReported) {
  testing::TempDir dir;
  const PortMapFile none = ReadPortMapFile(dir.Path());
  EXPECT_TRUE(none.Clean());
  EXPECT_TRUE(none.devices.empty());

  std::ofstream(dir.Path() / "Ports.txt") << "COM2 /dev/ttyUSB0\nbad\n";
  const PortMapFile read = ReadPortMapFile(dir.Path());
  EXPECT_EQ(read.devices, (PortMap{{2, "/dev/ttyUSB0"}}));
  ASSERT_EQ(read.ignored.size(), 1U);
  EXPECT_EQ(read.ignored[0].line, 2);

  testing::TempDir folder;
  // The name exists but is a folder, which must not pass for a missing file.
  std::filesystem::create_directory(folder.Path() / "Ports.txt");
  const PortMapFile unreadable = ReadPortMapFile(folder.Path());
  EXPECT_FALSE(unreadable.Clean());
  EXPECT_TRUE(unreadable.devices.empty());
  EXPECT_EQ(unreadable.readError, PortMapReadError::NotAFile);

  // A file far larger than any port map is not read whole.
  testing::TempDir large;
  // These 1,048,576 characters form one comment line that would parse without complaint, so only
  // the size can cause the error.
  std::ofstream(large.Path() / "Ports.txt") << std::string(1 << 20, '#');
  EXPECT_EQ(ReadPortMapFile(large.Path()).readError, PortMapReadError::TooLarge);
}

}  // namespace
}  // namespace kb::programmer
