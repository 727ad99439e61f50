// A batch on the real registry whose server is paused mid-batch (every process of it
// stopped, as on a hung host: the connection stays open and nothing answers). The
// station reaches the registry from its own thread, so the run goes on; the batch stops
// for the registry; EXIT leaves in its usual time; and once the server goes on, nothing
// is lost and no serial was given twice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "app/StationOptions.h"
#include "line/RegistryLink.h"
#include "line/SerialRegistry.h"
#include "line/posix/PostgresServer.h"
#include "support/RunStory.h"

namespace kb {
namespace {

using namespace std::chrono_literals;
using testing::PostgresServer;

// A station whose registry calls run on a real thread. While the server runs, the story
// lets each call end before the virtual clock moves on (a registry that answers in no
// time); while it is paused, time goes on without waiting, as the window's does.
struct PausedStory : testing::RunStory {
  line::ThreadedLink* link = nullptr;
  bool serverRuns = true;

  explicit PausedStory(const app::StationOptions& options) {
    makeLink = [this](const std::string& connection, const std::string& station,
                      const std::string& id) -> std::unique_ptr<line::RegistryLink> {
      auto made = std::make_unique<line::ThreadedLink>([connection, station, id] {
        return std::make_unique<line::SerialRegistry>(connection, station, id);
      });
      link = made.get();
      return made;
    };
    EXPECT_TRUE(app::WriteStationOptions(app::StationOptionsFile(dir.Path()), options).Ok());
    StartAgain();
  }
  void StartAgain() {
    link = nullptr;
    Restart();
    kbrn->Ens1.SetText("0042");
    kbrn->Ens0.SetText("2000");
    Pump(6000);
  }
  void Pump(std::int64_t ms) {
    for (std::int64_t t = 0; t < ms && !terminated; t += 50) {
      if (serverRuns && link != nullptr) {
        EXPECT_TRUE(link->AwaitAllEnded(20s));
      }
      clock.Advance(50);
    }
  }
  void FeedBlankCard() {
    programmer.InsertBlankCard();
    Pump(8000);
    programmer.RemoveCard();
    Pump(1000);
  }
  // The longest time from `fromMs` on between two ticks of the run (the run's own
  // longest wait is 2 s, for a card's answer).
  std::int64_t LongestGapBetweenTicks(std::int64_t fromMs) {
    std::int64_t longest = 0;
    std::int64_t last = fromMs;
    for (const auto& tick : executed) {
      if (tick.atMs < fromMs) continue;
      longest = std::max(longest, tick.atMs - last);
      last = tick.atMs;
    }
    return longest;
  }
  int Count(char command, std::int64_t fromMs = 0) {
    int count = 0;
    for (const auto& record : programmer.CommandHistory())
      count += record.command == command && record.atMs >= fromMs ? 1 : 0;
    return count;
  }
};

TEST(LinePausedServer, TheBatchStopsForTheRegistryAndNothingIsLostOrGivenTwice) {
  PostgresServer server;
  REQUIRE_SERVER(server);
  app::StationOptions options;
  options.advanceSerial = true;
  options.autoProgram = true;
  options.journal = true;
  options.registry = server.Connection();
  options.stationName = "A";
  PausedStory s(options);
  s.programmer.RemoveCard();
  s.Pump(1000);
  s.FeedBlankCard();
  s.FeedBlankCard();
  ASSERT_EQ(s.Count('P'), 2);

  ASSERT_TRUE(server.Pause());
  s.serverRuns = false;
  const std::int64_t paused = s.clock.NowMs();
  // The serial reserved before is programmed; the next cannot be reserved, so the batch
  // stops there, and the run goes on polling the card all the while.
  s.FeedBlankCard();
  EXPECT_EQ(s.Count('P'), 3);
  s.programmer.InsertBlankCard();
  s.Pump(4000);
  EXPECT_EQ(s.Count('P'), 3) << "no card without a reservation";
  EXPECT_TRUE(s.WhenShown("NO SERIAL REGISTRY, F8: GO ON", paused));
  EXPECT_LE(s.LongestGapBetweenTicks(paused), 2000) << "the run went on all along";
  // EXIT leaves as it always does, the server still paused.
  const std::int64_t exit = s.clock.NowMs();
  s->RequestExit();
  s.Pump(10000);
  ASSERT_TRUE(s.terminated);
  const auto left = s.WhenExecuted(901, exit);
  ASSERT_TRUE(left);
  EXPECT_LT(*left - exit, 6000);

  server.Resume();
  s.serverRuns = true;
  s.StartAgain();  // the station's next start sends what its outbox kept
  s.Pump(2000);
  // Every journal line reached the registry once; every card has its own serial,
  // programmed there.
  EXPECT_EQ(server.Query("postgres", "SELECT count(*), count(DISTINCT seq) FROM keyburn_attempts"),
            std::to_string(s.Journal().size()) + "|" + std::to_string(s.Journal().size()) + "\n");
  std::set<std::uint16_t> written;
  for (const auto& write : s.programmer.CardWrites())
    if (write.written) {
      EXPECT_TRUE(written.insert(write.ser0).second) << write.ser0;
    }
  EXPECT_EQ(written.size(), 3u);
  EXPECT_EQ(
      server.Query("postgres", "SELECT count(*) FROM keyburn_serials WHERE state = 'programmed'"),
      "3\n");
}

}  // namespace
}  // namespace kb
