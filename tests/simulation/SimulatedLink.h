#pragma once
// The link between a simulated station and the line's registry, on the line's virtual
// clock: each job takes the registry's time (RegistryBackend::slowMs) after the one
// before it, and while the registry hangs (accepts connections and never answers) the job
// in progress does not end. A job the station gives up ends when the registry answers
// again, late; the jobs after it go to a new connection, which, while the registry still
// hangs, fails after the driver's login timeout as an unreachable server does. Everything
// runs on the caller's thread when its time has come, so a schedule replays exactly.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "controls/VirtualClock.h"
#include "line/RegistryLink.h"
#include "simulation/RegistryBackend.h"

namespace kb::simulation {

class SimulatedLink final : public line::RegistryLink {
 public:
  // How long a new connection to a hanging server takes to fail (the login timeout).
  static constexpr std::int64_t kLoginTimeoutMs = 3000;

  // `make(unreachable)` makes the process's registry; it fails every call while
  // `unreachable` is set.
  SimulatedLink(const std::function<std::unique_ptr<line::Registry>(const bool& unreachable)>& make,
                const RegistryBackend& backend, const controls::VirtualClock& clock);

  void Post(line::Job job) override;
  int TakeAnswers() override;
  void GiveUp() override;
  [[nodiscard]] int Unanswered() const override {
    return static_cast<int>(queue_.size() + givenUp_.size());
  }

 private:
  struct Posted {
    line::Job job;
    std::int64_t postedMs = 0;
  };
  // Runs a job now against the registry; the delivery is counted as taken.
  line::Delivery Run(Posted& posted, bool reachable);

  bool unreachable_ = false;
  std::unique_ptr<line::Registry> registry_;
  const RegistryBackend& backend_;
  const controls::VirtualClock& clock_;
  std::deque<Posted> queue_;
  std::deque<Posted> givenUp_;
  bool headGivenUp_ = false;   // the connection now in use replaced one given up
  std::int64_t freeAtMs_ = 0;  // when the connection can start the next job
};

}  // namespace kb::simulation
