#pragma once
// How the window's model reaches the serial registry without ever waiting for it: it
// posts jobs, each a function of the Registry that runs where the link runs it (on the
// registry's own thread) and gives back what the window's thread is to do with its
// answer; the model takes the answers on its ticks (TakeAnswers). Jobs run one at a
// time, in the order they were posted.
//
// A job may never answer (a server that accepts connections and stops answering, a host
// that hangs mid-statement): the model keeps its own deadline and, past it, gives the
// connection up (GiveUp). The jobs queued behind it then run on a new connection; the
// given-up job's answer still comes if its call ever returns, and the model treats it as
// late.
//
// ThreadedLink is the link of a real station: one std::thread per connection. DirectLink
// runs each job at once on the caller's thread, for the tests of the steps that only
// care what the registry answers.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "line/Registry.h"

namespace kb::line {

// What the window's thread does with a job's answer.
using Delivery = std::function<void()>;
// The work, on the registry's thread: it may call the registry as it likes and must not
// touch anything the window's thread owns.
using Job = std::function<Delivery(Registry&)>;

class RegistryLink {
 public:
  virtual ~RegistryLink() = default;
  // Queues a job after those posted before.
  virtual void Post(Job job) = 0;
  // Runs, on the caller's thread and in order, the deliveries of the jobs that ended
  // since the last call. The number run.
  virtual int TakeAnswers() = 0;
  // The job running now has not answered in time: its connection is given up, and the
  // jobs queued behind it run on a new one (made when the next job starts).
  virtual void GiveUp() = 0;
  // Jobs posted and not yet delivered (running, queued, or done and waiting for
  // TakeAnswers).
  [[nodiscard]] virtual int Unanswered() const = 0;
};

// Makes the registry for each new connection of a link.
using ConnectionMaker = std::function<std::unique_ptr<Registry>()>;

// One thread per connection. A given-up connection's thread is left to end by itself
// (its call returns when the server answers or the connection breaks), at most
// kMaxGivenUp of them at once: beyond that, queued jobs wait. Destroying the link never
// waits for a call: threads still in one are left to end by themselves.
class ThreadedLink final : public RegistryLink {
 public:
  static constexpr int kMaxGivenUp = 4;

  explicit ThreadedLink(ConnectionMaker make);
  ~ThreadedLink() override;
  ThreadedLink(const ThreadedLink&) = delete;
  ThreadedLink& operator=(const ThreadedLink&) = delete;

  void Post(Job job) override;
  int TakeAnswers() override;
  void GiveUp() override;
  [[nodiscard]] int Unanswered() const override;
  // Waits until an answer is ready or `atMost` has passed; true when one is. For tests
  // and tools that may wait: the window's model never does.
  bool AwaitAnswer(std::chrono::milliseconds atMost) const;
  // Waits until every job posted has ended (its answer waits for TakeAnswers) or `atMost`
  // has passed; true when they have. For tests, as AwaitAnswer.
  bool AwaitAllEnded(std::chrono::milliseconds atMost) const;

  struct Shared;  // what the threads and the link share; outlives both

 private:
  std::shared_ptr<Shared> shared_;
};

// Runs each job at once, on the caller's thread; its delivery waits for TakeAnswers.
class DirectLink final : public RegistryLink {
 public:
  explicit DirectLink(std::unique_ptr<Registry> registry);
  void Post(Job job) override;
  int TakeAnswers() override;
  void GiveUp() override {}
  [[nodiscard]] int Unanswered() const override { return static_cast<int>(answers_.size()); }

 private:
  std::unique_ptr<Registry> registry_;
  std::vector<Delivery> answers_;
};

// Makes the link a station uses: `connection` is [line] registry, `station` the
// station's name, `stationId` what tells it from any other station of that name.
using LinkMaker = std::function<std::unique_ptr<RegistryLink>(
    const std::string& connection, const std::string& station, const std::string& stationId)>;

}  // namespace kb::line
