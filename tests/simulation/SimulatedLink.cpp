#include "simulation/SimulatedLink.h"

#include <algorithm>

namespace kb::simulation {

SimulatedLink::SimulatedLink(
    const std::function<std::unique_ptr<line::Registry>(const bool& unreachable)>& make,
    const RegistryBackend& backend, const controls::VirtualClock& clock)
    : registry_(make(unreachable_)), backend_(backend), clock_(clock) {}

void SimulatedLink::Post(line::Job job) { queue_.push_back({std::move(job), clock_.NowMs()}); }

line::Delivery SimulatedLink::Run(Posted& posted, bool reachable) {
  unreachable_ = !reachable;
  line::Delivery delivery = posted.job(*registry_);
  unreachable_ = false;
  return delivery;
}

int SimulatedLink::TakeAnswers() {
  const std::int64_t now = clock_.NowMs();
  std::vector<line::Delivery> answers;
  // Calls given up end once the registry answers again.
  while (!backend_.hung && !givenUp_.empty()) {
    answers.push_back(Run(givenUp_.front(), true));
    givenUp_.pop_front();
  }
  while (!queue_.empty()) {
    Posted& head = queue_.front();
    const std::int64_t start = std::max(head.postedMs, freeAtMs_);
    // A hanging registry: a connection in use never answers; a new one (after a give-up)
    // fails once its login timeout has passed.
    if (backend_.hung && !headGivenUp_) break;
    const std::int64_t end = start + (backend_.hung ? kLoginTimeoutMs : backend_.slowMs);
    if (now < end) break;
    freeAtMs_ = end;
    answers.push_back(Run(head, !backend_.hung));
    queue_.pop_front();
  }
  if (!backend_.hung) headGivenUp_ = false;
  for (const line::Delivery& delivery : answers)
    if (delivery) delivery();
  return static_cast<int>(answers.size());
}

void SimulatedLink::GiveUp() {
  if (queue_.empty()) return;
  givenUp_.push_back(std::move(queue_.front()));
  queue_.pop_front();
  headGivenUp_ = true;
  freeAtMs_ = clock_.NowMs();
}

}  // namespace kb::simulation
