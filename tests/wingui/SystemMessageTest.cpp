// The reasons keyburn.exe gives for a failure of the file system are Windows' own texts,
// also where the standard library reported the failure by a C error number.
#include <gtest/gtest.h>
#include <windows.h>

#include <system_error>

#include "wingui/WorkFolder.h"

namespace kb::wingui {
namespace {

TEST(SystemMessage, CErrorNumbersReadAsTheWindowsErrorTheyStandFor) {
  const struct {
    std::errc reported;
    DWORD windows;
  } cases[] = {
      {std::errc::no_such_file_or_directory, ERROR_PATH_NOT_FOUND},
      {std::errc::not_a_directory, ERROR_PATH_NOT_FOUND},
      {std::errc::permission_denied, ERROR_ACCESS_DENIED},
      {std::errc::no_space_on_device, ERROR_DISK_FULL},
      {std::errc::read_only_file_system, ERROR_WRITE_PROTECT},
  };
  for (const auto& c : cases) {
    const std::error_code reported = std::make_error_code(c.reported);
    const std::string message = SystemMessage(reported);
    EXPECT_EQ(message,
              SystemMessage(std::error_code(static_cast<int>(c.windows), std::system_category())))
        << reported.message();
    EXPECT_NE(message, reported.message());
    EXPECT_FALSE(message.empty());
  }
}

TEST(SystemMessage, AnErrorWithoutAWindowsCounterpartKeepsItsOwnText) {
  const std::error_code other = std::make_error_code(std::errc::broken_pipe);
  EXPECT_EQ(SystemMessage(other), other.message());
}

}  // namespace
}  // namespace kb::wingui
