#include "line/RegistryLink.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace kb::line {

struct ThreadedLink::Shared {
  std::mutex mutex;
  std::condition_variable wake;      // a job queued, or the link closing
  std::condition_variable answered;  // a delivery is ready
  ConnectionMaker make;
  std::deque<Job> queue;
  std::vector<Delivery> done;
  int unanswered = 0;
  // The connection whose thread takes queued jobs; a given-up one's thread ends after
  // its call.
  std::uint64_t generation = 0;
  bool threadRunning = false;  // the current connection has a thread
  bool busy = false;           // ... which is inside a job
  int givenUp = 0;             // given-up threads still inside their call
  bool closing = false;
};

namespace {

using Shared = ThreadedLink::Shared;

void Serve(const std::shared_ptr<Shared>& shared, std::uint64_t generation) {
  std::unique_ptr<Registry> registry;
  std::unique_lock lock(shared->mutex);
  for (;;) {
    shared->wake.wait(lock, [&] {
      return shared->closing || shared->generation != generation || !shared->queue.empty();
    });
    if (shared->closing || shared->generation != generation) break;
    Job job = std::move(shared->queue.front());
    shared->queue.pop_front();
    shared->busy = true;
    lock.unlock();
    if (!registry) registry = shared->make();
    Delivery delivery = job(*registry);
    lock.lock();
    shared->done.push_back(std::move(delivery));
    shared->answered.notify_all();
    if (shared->generation != generation) {
      // Given up while in the call: the connection goes with this thread.
      --shared->givenUp;
      break;
    }
    shared->busy = false;
  }
  if (shared->generation == generation) shared->threadRunning = false;
  lock.unlock();
  registry.reset();  // disconnects outside the lock
}

// Starts the current connection's thread when jobs wait and it has none (and not too
// many given-up threads are still stuck). Called with the lock held.
void StartThreadIfNeeded(const std::shared_ptr<Shared>& shared) {
  if (shared->threadRunning || shared->closing || shared->queue.empty() ||
      shared->givenUp >= ThreadedLink::kMaxGivenUp)
    return;
  shared->threadRunning = true;
  shared->busy = false;
  std::thread(Serve, shared, shared->generation).detach();
}

}  // namespace

ThreadedLink::ThreadedLink(ConnectionMaker make) : shared_(std::make_shared<Shared>()) {
  shared_->make = std::move(make);
}

ThreadedLink::~ThreadedLink() {
  const std::lock_guard lock(shared_->mutex);
  shared_->closing = true;
  shared_->queue.clear();
  shared_->wake.notify_all();
}

void ThreadedLink::Post(Job job) {
  const std::lock_guard lock(shared_->mutex);
  shared_->queue.push_back(std::move(job));
  ++shared_->unanswered;
  StartThreadIfNeeded(shared_);
  shared_->wake.notify_all();
}

int ThreadedLink::TakeAnswers() {
  std::vector<Delivery> done;
  {
    const std::lock_guard lock(shared_->mutex);
    done.swap(shared_->done);
    shared_->unanswered -= static_cast<int>(done.size());
    // A given-up thread that ended leaves room for the next connection.
    StartThreadIfNeeded(shared_);
  }
  for (const Delivery& delivery : done)
    if (delivery) delivery();
  return static_cast<int>(done.size());
}

void ThreadedLink::GiveUp() {
  const std::lock_guard lock(shared_->mutex);
  if (!shared_->threadRunning || !shared_->busy) return;
  ++shared_->generation;
  ++shared_->givenUp;
  shared_->threadRunning = false;
  shared_->wake.notify_all();
  StartThreadIfNeeded(shared_);
}

int ThreadedLink::Unanswered() const {
  const std::lock_guard lock(shared_->mutex);
  return shared_->unanswered;
}

bool ThreadedLink::AwaitAnswer(std::chrono::milliseconds atMost) const {
  std::unique_lock lock(shared_->mutex);
  return shared_->answered.wait_for(lock, atMost, [&] { return !shared_->done.empty(); });
}

bool ThreadedLink::AwaitAllEnded(std::chrono::milliseconds atMost) const {
  std::unique_lock lock(shared_->mutex);
  return shared_->answered.wait_for(
      lock, atMost, [&] { return shared_->unanswered == static_cast<int>(shared_->done.size()); });
}

DirectLink::DirectLink(std::unique_ptr<Registry> registry) : registry_(std::move(registry)) {}

void DirectLink::Post(Job job) { answers_.push_back(job(*registry_)); }

int DirectLink::TakeAnswers() {
  std::vector<Delivery> done;
  done.swap(answers_);
  for (const Delivery& delivery : done)
    if (delivery) delivery();
  return static_cast<int>(done.size());
}

}  // namespace kb::line
