// How long the window's thread is held while the line's registry hangs: a station's run
// on the virtual clock (the simulated programmer, a batch of blank cards) against a
// registry that (a) accepts connections and never answers, (b) is paused in the middle
// of the batch (every server process stopped, as on a hung host). Each tick of the run is
// timed in real time; the longest tick, plus the run's own longest interval between ticks
// in the idle loop (500 ms), is the longest the window did not answer. Target: no gap
// above 550 ms. A paused server that never comes back would hold a window that waits for
// it for ever: the benchmark lets it go on after kResumeAfter, so that such a program
// still ends its run.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/HcsMain.h"
#include "controls/VirtualClock.h"
#include "line/posix/PostgresServer.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"
#include "support/TempDir.h"

namespace {

using namespace kb;
using Clock = std::chrono::steady_clock;
constexpr auto kResumeAfter = std::chrono::seconds(8);

testing::PostgresServer& Server() {
  static testing::PostgresServer server;
  return server;
}

// A TCP port that accepts every connection and never sends a byte.
class SilentServer {
 public:
  SilentServer() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    (void)::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    (void)::listen(socket_, 64);
    socklen_t length = sizeof address;
    (void)::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    accepter_ = std::thread([this] {
      while (!stop_) {
        const int peer = ::accept(socket_, nullptr, nullptr);
        if (peer >= 0) peers_.push_back(peer);  // held open, never answered
      }
    });
  }
  ~SilentServer() {
    stop_ = true;
    ::shutdown(socket_, SHUT_RDWR);
    ::close(socket_);
    accepter_.join();
    for (const int peer : peers_) ::close(peer);
  }
  [[nodiscard]] std::string Connection() const {
    return "Driver={PostgreSQL Unicode};Servername=127.0.0.1;Port=" + std::to_string(port_) +
           ";Database=x;Uid=u;";
  }

 private:
  int socket_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::vector<int> peers_;
  std::thread accepter_;
};

// A station in its own folder running a batch; every tick of its run timed.
struct TimedStation {
  testing::TempDir dir;
  controls::VirtualClock clock;
  controls::CountingBeeper beeper;
  sim::SimulatedProgrammer programmer{clock};
  sim::SimulatedSerialDevice port{programmer};
  std::unique_ptr<app::TKbrn> kbrn;
  double longestTickMs = 0;

  explicit TimedStation(const std::string& registry) {
    std::ofstream(dir.Path() / "Keyburn.ini", std::ios::binary)
        << "[station]\r\nadvance_serial=true\r\nauto_program=true\r\njournal=true\r\n"
        << "[line]\r\nregistry=" << registry << "\r\nstation=Bench\r\n";
    const auto start = Clock::now();
    kbrn = std::make_unique<app::TKbrn>(app::Host{clock, beeper, port, dir.Path(), [] {}});
    Note(start);
  }
  void Note(Clock::time_point start) {
    longestTickMs = std::max(
        longestTickMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  // Runs `ms` of the run, tick by tick, timing each.
  void Run(std::int64_t ms) {
    const std::int64_t until = clock.NowMs() + ms;
    while (clock.NowMs() < until) {
      const auto start = Clock::now();
      clock.AdvanceTo(std::min(until, std::max(clock.NowMs() + 1, kbrn->Tsht.DueAtMs())));
      Note(start);
    }
  }
  void FeedBlankCards(int cards) {
    for (int card = 0; card < cards; ++card) {
      programmer.RemoveCard();
      Run(1000);
      programmer.InsertBlankCard();
      Run(8000);
    }
  }
};

void Report(benchmark::State& state, const TimedStation& station) {
  state.counters["longest_tick_ms"] = station.longestTickMs;
  state.counters["longest_gap_ms"] = station.longestTickMs + 500;
}

void BM_WindowWhileTheRegistryNeverAnswers(benchmark::State& state) {
  if (!Server().Missing().empty()) return state.SkipWithError(Server().Missing().c_str());
  SilentServer silent;
  for (auto _ : state) {
    TimedStation station(silent.Connection());
    station.Run(6000);
    station.FeedBlankCards(3);
    Report(state, station);
  }
}
BENCHMARK(BM_WindowWhileTheRegistryNeverAnswers)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WindowWhileTheServerIsPausedMidBatch(benchmark::State& state) {
  if (!Server().Missing().empty()) return state.SkipWithError(Server().Missing().c_str());
  for (auto _ : state) {
    TimedStation station(Server().Connection());
    station.Run(6000);
    station.FeedBlankCards(2);
    if (!Server().Pause()) return state.SkipWithError("the server could not be paused");
    std::thread resume([] {
      std::this_thread::sleep_for(kResumeAfter);
      Server().Resume();
    });
    station.FeedBlankCards(3);
    resume.join();
    Report(state, station);
  }
}
BENCHMARK(BM_WindowWhileTheServerIsPausedMidBatch)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
