#include "controls/SystemClock.h"

#include <chrono>
#include <ctime>

namespace kb::controls {

std::int64_t SystemClock::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {

LocalDateTime LocalAt(std::time_t moment) {
  std::tm parts{};
#ifdef _WIN32
  localtime_s(&parts, &moment);
#else
  localtime_r(&moment, &parts);
#endif
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

}  // namespace

LocalDateTime SystemClock::LocalNow() const { return LocalAt(std::time(nullptr)); }

int SystemClock::UtcOffsetMinutes() const {
  // The local calendar time read as if it were UTC, minus the real UTC moment.
  using namespace std::chrono;
  const std::time_t now = std::time(nullptr);
  const LocalDateTime local = LocalAt(now);
  const sys_days date{year{local.year} / month{static_cast<unsigned>(local.month)} /
                      std::chrono::day{static_cast<unsigned>(local.day)}};
  const sys_seconds asUtc =
      date + hours{local.hour} + minutes{local.minute} + seconds{local.second};
  const auto offset = asUtc - time_point_cast<seconds>(system_clock::from_time_t(now));
  return static_cast<int>(round<minutes>(offset).count());
}

}  // namespace kb::controls
