#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <csignal>

#include "gui/ExitSignals.h"

namespace kb::gui {
namespace {

TEST(ExitSignals, EachTerminationSignalAsksToLeaveOnTheWindowsThread) {
  int requests = 0;
  {
    const ExitSignals installed([&requests] { ++requests; });
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      const int before = requests;
      ASSERT_EQ(std::raise(signal), 0);  // the process is still here: the handler caught it
      EXPECT_EQ(requests, before) << "nothing runs inside the signal handler";
      QTRY_COMPARE(requests, before + 1);
    }
  }
  // Uninstalled: the default action applies again (checked without dying).
  struct sigaction current {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace kb::gui
