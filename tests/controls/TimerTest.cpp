#include <gtest/gtest.h>

#include <vector>

#include "controls/Timer.h"
#include "controls/VirtualClock.h"

namespace kb::controls {
namespace {

TEST(Timer, FiresEveryIntervalOnTheVirtualClock) {
  VirtualClock clock;
  Timer timer("Tsht", clock);
  timer.SetInterval(100);
  std::vector<std::int64_t> ticks;
  timer.OnTimer = [&] { ticks.push_back(clock.NowMs()); };
  clock.Advance(350);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{100, 200, 300}));
  EXPECT_EQ(clock.NowMs(), 350);
}

TEST(Timer, HandlerThatSetsTheIntervalChoosesTheNextDelay) {
  VirtualClock clock;
  Timer timer("Tsht", clock);
  timer.SetInterval(100);
  std::vector<std::int64_t> ticks;
  const int delays[] = {300, 2000, 50};
  timer.OnTimer = [&] {
    timer.SetInterval(delays[ticks.size() % 3]);
    ticks.push_back(clock.NowMs());
  };
  clock.Advance(2500);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{100, 400, 2400, 2450}));
}

TEST(Timer, StoppedTimerDoesNotFireAndRestartsItsWaitWhenStarted) {
  VirtualClock clock;
  Timer timer("Tsht", clock);
  timer.SetInterval(100);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.Stop();
  clock.Advance(1000);
  EXPECT_EQ(ticks, 0);
  timer.Start();
  clock.Advance(99);
  EXPECT_EQ(ticks, 0);
  clock.Advance(1);
  EXPECT_EQ(ticks, 1);
}

TEST(VirtualClock, LocalTimeMovesWithTheMilliseconds) {
  VirtualClock clock({2026, 12, 31, 23, 59, 58});
  clock.Advance(2500);
  EXPECT_EQ(clock.LocalNow(), (LocalDateTime{2027, 1, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace kb::controls
