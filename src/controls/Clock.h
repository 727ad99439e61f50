#pragma once
// Where time comes from. Nothing in Keyburn sleeps: the run waits only by timer
// intervals, and everything that needs "now" asks a Clock. The real front end uses
// SystemClock; tests and the simulated programmer share one VirtualClock that the
// test advances by hand, so timings are exact virtual milliseconds.

#include <cstdint>

namespace kb::controls {

// A local calendar date and wall-clock time, as the operating system reports it.
struct LocalDateTime {
  int year = 2000;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59 (60 on a leap second)
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class Timer;

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds since an arbitrary origin; never goes back.
  [[nodiscard]] virtual std::int64_t NowMs() const = 0;
  // The local date and time of day.
  [[nodiscard]] virtual LocalDateTime LocalNow() const = 0;
  // How far local time is ahead of UTC now, in minutes (negative west of Greenwich).
  [[nodiscard]] virtual int UtcOffsetMinutes() const { return 0; }
  // A timer made on this clock announces itself, so that a clock that drives
  // time by hand (VirtualClock) can fire it. Real clocks ignore this.
  virtual void Attach(Timer& /*timer*/) {}
  virtual void Detach(Timer& /*timer*/) {}
};

}  // namespace kb::controls
