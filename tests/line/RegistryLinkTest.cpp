// The registry's thread: jobs run off the caller's thread in the order posted, their
// answers only where the caller takes them, a job that never answers can be given up
// without holding the ones behind it, and the link never waits for a call to end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "line/RegistryLink.h"
#include "simulation/MemoryRegistry.h"

namespace kb::line {
namespace {

using namespace std::chrono_literals;

// A link over in-process registries, counting the connections it made.
struct Line {
  simulation::RegistryServer server;
  std::atomic<int> connections = 0;
  ThreadedLink link{[this] {
    ++connections;
    return std::make_unique<simulation::MemoryRegistry>(server, "S1", "id", 1);
  }};

  // Takes answers until `count` have come (each wait bounded, so a fault fails the test
  // instead of hanging it).
  int TakeUntil(int count) {
    int taken = 0;
    for (int round = 0; round < 200 && taken < count; ++round) {
      (void)link.AwaitAnswer(50ms);
      taken += link.TakeAnswers();
    }
    return taken;
  }
};

TEST(RegistryLink, JobsRunInOrderOffTheCallersThreadAndAnswerOnlyWhereTaken) {
  Line line;
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<int> answered;
  std::atomic<bool> offThread = true;
  for (int n = 0; n < 20; ++n)
    line.link.Post([&, n](Registry& registry) -> Delivery {
      if (std::this_thread::get_id() == caller) offThread = false;
      const Reservation reserved = registry.Reserve(static_cast<std::uint16_t>(n), 0x42);
      const bool ok = reserved.outcome == Reservation::Outcome::Reserved;
      return [&answered, &caller, n, ok] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        if (ok) answered.push_back(n);
      };
    });
  EXPECT_EQ(line.TakeUntil(20), 20);
  EXPECT_TRUE(offThread);
  std::vector<int> inOrder(20);
  for (int n = 0; n < 20; ++n) inOrder[static_cast<std::size_t>(n)] = n;
  EXPECT_EQ(answered, inOrder);
  EXPECT_EQ(line.link.Unanswered(), 0);
  EXPECT_EQ(line.connections, 1) << "one connection while it answers";
}

TEST(RegistryLink, AJobGivenUpLeavesTheNextToANewConnectionAndAnswersLate) {
  Line line;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::vector<const char*> answers;
  line.link.Post([released, &answers](Registry&) -> Delivery {
    released.wait();  // a server that never answers, until it does
    return [&answers] { answers.push_back("stuck"); };
  });
  line.link.Post(
      [&answers](Registry&) -> Delivery { return [&answers] { answers.push_back("next"); }; });
  EXPECT_FALSE(line.link.AwaitAnswer(100ms));
  line.link.GiveUp();
  EXPECT_EQ(line.TakeUntil(1), 1);
  EXPECT_EQ(answers, std::vector<const char*>{"next"});
  EXPECT_EQ(line.connections, 2);
  EXPECT_EQ(line.link.Unanswered(), 1);
  release.set_value();
  EXPECT_EQ(line.TakeUntil(1), 1);
  EXPECT_EQ(answers, (std::vector<const char*>{"next", "stuck"}));
}

TEST(RegistryLink, GivenUpConnectionsAreBoundedAndTheLinkNeverWaitsForThem) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto ended = std::make_shared<std::atomic<int>>(0);
  auto allEnded = std::make_shared<std::promise<void>>();
  std::future<void> whenAllEnded = allEnded->get_future();
  {
    Line line;
    for (int n = 0; n < ThreadedLink::kMaxGivenUp; ++n) {
      auto started = std::make_shared<std::promise<void>>();
      std::future<void> running = started->get_future();
      line.link.Post([released, ended, allEnded, started](Registry&) -> Delivery {
        started->set_value();
        released.wait();
        if (++*ended == ThreadedLink::kMaxGivenUp) allEnded->set_value();
        return {};
      });
      ASSERT_EQ(running.wait_for(5s), std::future_status::ready);
      line.link.GiveUp();  // the job is in its call: its connection is given up
    }
    auto ran = std::make_shared<std::atomic<bool>>(false);
    line.link.Post([ran](Registry&) -> Delivery {
      *ran = true;
      return {};
    });
    EXPECT_FALSE(line.link.AwaitAnswer(100ms));
    EXPECT_FALSE(*ran) << "no connection beyond the bound while the others are stuck";
    EXPECT_EQ(line.connections, ThreadedLink::kMaxGivenUp);
  }  // the link goes while its threads are still in their calls
  release.set_value();
  EXPECT_EQ(whenAllEnded.wait_for(5s), std::future_status::ready);
}

}  // namespace
}  // namespace kb::line
