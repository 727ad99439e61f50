// The real clock's offset from UTC, which the journal writes beside every local time.
// POSIX time zone strings make fixed offsets that do not depend on the machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "controls/SystemClock.h"

namespace kb::controls {
namespace {

class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (saved_)
      ::setenv("TZ", saved_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

TEST(SystemClock, TellsTheLocalOffsetFromUtcInMinutes) {
  // POSIX spells the offset west of Greenwich: "XST-5:45" is 5 h 45 min ahead of UTC.
  for (const auto& [zone, minutes] :
       {std::pair{"UTC0", 0}, std::pair{"XST-5:45", 345}, std::pair{"YST+3:30", -210}}) {
    const TimeZone tz(zone);
    EXPECT_EQ(SystemClock().UtcOffsetMinutes(), minutes) << zone;
  }
}

}  // namespace
}  // namespace kb::controls
