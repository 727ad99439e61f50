#pragma once
// This session's counts of card actions (program, modify, delete): those the
// programmer reported done and that read back as sent (a delete, which is not read
// back, once reported done), those that failed, and the read-backs that differed from
// what was sent (a mismatch counts as failed too). A program or modify reported done
// whose card was not read back (taken out first, or the run failed before) counts in
// none of them.
// They start at 0 with the program. Observers (the Station window) are told of
// every change.

#include <functional>
#include <vector>

namespace kb::programmer {

class SessionCounters {
 public:
  [[nodiscard]] int Good() const { return good_; }
  [[nodiscard]] int Failed() const { return failed_; }
  [[nodiscard]] int Mismatches() const { return mismatches_; }

  void CountGood() { Bump(good_); }
  void CountFailed() { Bump(failed_); }
  void CountMismatch() {
    ++mismatches_;
    Bump(failed_);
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
