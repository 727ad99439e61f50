#pragma once
// Turns a call that would wait forever into one that fails: while a guard lives, a timer
// interrupts whatever call blocks, every few seconds, so that it returns EINTR. A test of
// code that must never wait on a file (a FIFO's open waits for a writer) then fails
// instead of hanging. Code that waits on nothing is done long before the first interrupt.

#include <signal.h>
#include <sys/time.h>

namespace kb::testing {

class HangGuard {
 public:
  HangGuard() {
    struct sigaction interrupt {};
    interrupt.sa_handler = [](int) {};
    sigemptyset(&interrupt.sa_mask);
    interrupt.sa_flags = 0;  // no SA_RESTART: the blocked call returns EINTR
    ::sigaction(SIGALRM, &interrupt, &before_);
    const itimerval every{{kSeconds, 0}, {kSeconds, 0}};
    ::setitimer(ITIMER_REAL, &every, nullptr);
  }
  ~HangGuard() {
    const itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &before_, nullptr);
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  static constexpr long kSeconds = 5;
  struct sigaction before_ {};
};

}  // namespace kb::testing
