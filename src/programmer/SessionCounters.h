#pragma once
// This session's counts of card actions (program, modify, delete): those the
// programmer reported done and that read back as sent (a delete, which is not read
// back, once reported done), those that failed or that the run abandoned, and the
// read-backs that differed from what was sent (a mismatch counts as failed too). A
// program or modify reported done whose card was not read back (taken out first, or the
// run failed before) counts in none of them, nor does a PROGRAM refused before anything
// was sent.
// They start at 0 with the program. Observers (the Station window) are told of
// every change.

#include <functional>
#include <vector>

#include "programmer/ActionOutcome.h"

namespace kb::programmer {

class SessionCounters {
 public:
  [[nodiscard]] int Good() const { return good_; }
  [[nodiscard]] int Failed() const { return failed_; }
  [[nodiscard]] int Mismatches() const { return mismatches_; }

  // Counts one card action that ended with `end` and whose read-back found `verify`;
  // `readBackDue` tells a program or modify, whose card was sent words to read back,
  // from a delete, which has none.
  void Count(ActionEnd end, Verify verify, bool readBackDue) {
    if (end == ActionEnd::Refused) return;
    if (verify == Verify::Mismatch) {
      ++mismatches_;
      Bump(failed_);
    } else if (end != ActionEnd::Ok) {
      Bump(failed_);
    } else if (verify == Verify::Match || !readBackDue) {
      Bump(good_);
    }
    // Otherwise a program or modify was done but its card never read back (taken out
    // first, or the run failed): nothing shows it good, nor that it failed.
  }

  void Observe(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

 private:
  void Bump(int& counter) {
    ++counter;
    for (const auto& observer : observers_) observer();
  }

  int good_ = 0;
  int failed_ = 0;
  int mismatches_ = 0;
  std::vector<std::function<void()>> observers_;
};

}  // namespace kb::programmer
