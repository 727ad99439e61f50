#pragma once
// Where a simulated line's registry lives: the in-process stand-in (MemoryRegistry), or a
// real server for a share of the runs. The line reaches it through ProcessRegistry,
// which makes it away for everyone, or cut off for one killed process, whatever is
// behind it; the invariants read its tables through Snapshot.

#include <memory>
#include <string>

#include "line/Registry.h"
#include "simulation/MemoryRegistry.h"

namespace kb::simulation {

class RegistryBackend {
 public:
  virtual ~RegistryBackend() = default;
  // A new connection of a station's process (`process` tells the invariants which).
  [[nodiscard]] virtual std::unique_ptr<line::Registry> Open(const std::string& station,
                                                             const std::string& stationId,
                                                             int process) = 0;
  // Its tables as they are now. Rows whose process is not known carry process -1.
  [[nodiscard]] virtual RegistryServer Snapshot() = 0;

  // Whether the stations reach it.
  bool up = true;
  // How long each call takes while it is slow (0: at once). The call still answers.
  int slowMs = 0;
  // It accepts connections and never answers (a paused server, a hung host), until it is
  // back.
  bool hung = false;
};

class MemoryBackend final : public RegistryBackend {
 public:
  std::unique_ptr<line::Registry> Open(const std::string& station, const std::string& stationId,
                                       int process) override {
    return std::make_unique<MemoryRegistry>(server_, station, stationId, process);
  }
  RegistryServer Snapshot() override { return server_; }

 private:
  RegistryServer server_;
};

// A process's connection as the line sees it: while the registry is away, or once the
// process is killed, every call fails as a lost connection does (nothing reaches the
// registry), whichever registry stands behind it.
class ProcessRegistry final : public line::Registry {
 public:
  // `waitedMs` adds up how long the process's calls took, when they run on its window's
  // thread (none: they run elsewhere). While `unreachable` is set every call fails as
  // one that timed out does.
  ProcessRegistry(std::unique_ptr<line::Registry> inner, const RegistryBackend& backend,
                  const bool& killed, std::int64_t* waitedMs, const bool* unreachable = nullptr)
      : inner_(std::move(inner)),
        backend_(backend),
        killed_(killed),
        waitedMs_(waitedMs),
        unreachable_(unreachable) {}

  bool Connect() override {
    if (!Reachable()) return false;
    lost_ = !inner_->Connect();
    return !lost_;
  }
  [[nodiscard]] bool Connected() const override { return !lost_ && inner_->Connected(); }
  [[nodiscard]] const std::string& Reason() const override {
    return lost_ && !reason_.empty() ? reason_ : inner_->Reason();
  }
  [[nodiscard]] const std::string& Station() const override { return inner_->Station(); }
  [[nodiscard]] std::string ShownConnection() const override { return inner_->ShownConnection(); }
  line::Reservation Reserve(std::uint16_t ser0, std::uint16_t ser1) override {
    if (!Connect()) return {};
    return After(inner_->Reserve(ser0, ser1));
  }
  std::optional<std::uint16_t> SendAndReserveNext(
      const std::vector<line::Settlement>& settlements, const std::vector<line::Attempt>& attempts,
      std::uint16_t ser0, std::uint16_t ser1, bool withCheckDigit,
      const std::function<bool(std::uint16_t)>& skip) override {
    if (!Connect()) return std::nullopt;
    return After(
        inner_->SendAndReserveNext(settlements, attempts, ser0, ser1, withCheckDigit, skip));
  }
  bool Send(const std::vector<line::Settlement>& settlements,
            const std::vector<line::Attempt>& attempts) override {
    if (settlements.empty() && attempts.empty()) return true;
    if (!Connect()) return false;
    return After(inner_->Send(settlements, attempts));
  }
  std::optional<std::int64_t> LastAttemptNumber() override {
    if (!Connect()) return std::nullopt;
    return After(inner_->LastAttemptNumber());
  }
  std::optional<bool> SentToCard(std::uint16_t ser0, std::uint16_t ser1) override {
    if (!Connect()) return std::nullopt;
    return After(inner_->SentToCard(ser0, ser1));
  }
  std::optional<std::vector<line::OpenReservation>> OpenReservations(bool allStations) override {
    if (!Connect()) return std::nullopt;
    return After(inner_->OpenReservations(allStations));
  }

 private:
  bool Reachable() {
    if (!killed_ && waitedMs_ != nullptr) *waitedMs_ += backend_.slowMs;
    const bool timedOut = unreachable_ != nullptr && *unreachable_;
    if (!killed_ && backend_.up && !timedOut) return true;
    lost_ = true;
    reason_ = killed_    ? "the process has ended"
              : timedOut ? "timeout expired"
                         : "server closed the connection unexpectedly";
    return false;
  }
  // The answer of a call that reached the registry; a failure there loses the connection.
  template <typename Answer>
  Answer After(Answer answer) {
    lost_ = !inner_->Connected();
    if (!lost_) reason_.clear();
    return answer;
  }

  std::unique_ptr<line::Registry> inner_;
  const RegistryBackend& backend_;
  const bool& killed_;
  std::int64_t* waitedMs_;
  const bool* unreachable_;
  bool lost_ = true;
  std::string reason_;
};

}  // namespace kb::simulation
