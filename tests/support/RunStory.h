#pragma once
// A window model running against the simulated programmer on the virtual clock,
// with a record of every text the message panel showed and every state the run
// executed, each with its virtual millisecond.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/TestWindow.h"

namespace kb::testing {

struct Shown {
  std::int64_t atMs;
  std::string text;
};

struct Executed {
  std::int64_t atMs;
  int state;
};

class RunStory : public TestWindow {
 public:
  RunStory();

  // Re-creates the window (start-up runs again) as a program started anew would, with
  // the serial port free, and re-attaches the records.
  void Restart();

  // Advances the clock until the run is about to execute `state`; gives the tick
  // time at which it will. Fails the test if that does not happen within limitMs.
  std::int64_t AdvanceUntilNext(int state, std::int64_t limitMs = 60000);
  // Runs from start-up until the run is idle with the card read (state 600 due).
  std::int64_t RunToIdle();

  // The first time at or after `fromMs` when the panel showed `text`.
  [[nodiscard]] std::optional<std::int64_t> WhenShown(const std::string& text,
                                                      std::int64_t fromMs = 0) const;
  // The first time at or after `fromMs` when the run executed `state`.
  [[nodiscard]] std::optional<std::int64_t> WhenExecuted(int state, std::int64_t fromMs = 0) const;
  // Every time at or after `fromMs` when the run executed `state`.
  [[nodiscard]] std::vector<std::int64_t> AllExecuted(int state, std::int64_t fromMs = 0) const;

  // The lines of the journal of December 2026 (the virtual clock's month) after its
  // header, without their CR LF.
  [[nodiscard]] std::vector<std::string> Journal() const;
  // The same without the "started" lines that come before each card is sent: one line
  // for each action's outcome.
  [[nodiscard]] std::vector<std::string> JournalOutcomes() const;
  // Columns 1.. of a journal line (the time cut off).
  [[nodiscard]] static std::string AfterTime(const std::string& line) {
    return line.substr(line.find(',') + 1);
  }

  std::vector<Shown> shown;
  std::vector<Executed> executed;

 private:
  void Attach();
};

}  // namespace kb::testing
