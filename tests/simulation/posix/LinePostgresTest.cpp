// The line's promises with the real registry: the same seeded schedules as the
// in-process stand-in runs, for lines that share a registry, each on a database of its
// own on the tests' PostgreSQL server, for a share of the budget (KEYBURN_SIM_PG_SECONDS,
// 15 by default). KEYBURN_SIM_PG_SEED=<seed> replays one; with KEYBURN_SIM_PG_ALL=1 (the
// soak) the run starts there and goes on for the whole budget.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "line/SerialRegistry.h"
#include "line/posix/PostgresServer.h"
#include "simulation/LineSimulation.h"

namespace kb::simulation {
namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream columns(line);
  for (std::string field; std::getline(columns, field, '|');) fields.push_back(field);
  if (!line.empty() && line.back() == '|') fields.emplace_back();
  return fields;
}

line::SerialState StateNamed(const std::string& state) {
  if (state == "programmed") return line::SerialState::Programmed;
  if (state == "discarded") return line::SerialState::Discarded;
  return line::SerialState::Reserved;
}

// One database of the server as the line's registry.
class PostgresBackend final : public RegistryBackend {
 public:
  PostgresBackend(const testing::PostgresServer& server, std::string database)
      : server_(server), database_(std::move(database)) {}

  std::unique_ptr<line::Registry> Open(const std::string& station, const std::string& stationId,
                                       int /*process*/) override {
    return std::make_unique<line::SerialRegistry>(server_.Connection(database_), station,
                                                  stationId);
  }

  RegistryServer Snapshot() override {
    RegistryServer tables;
    std::stringstream serials(server_.Query(
        database_, "SELECT ser1, ser0, state, station, station_id FROM keyburn_serials"));
    for (std::string line; std::getline(serials, line);) {
      const auto f = Split(line);
      if (f.size() != 5) continue;
      tables.serials[{static_cast<std::uint16_t>(std::stoi(f[0])),
                      static_cast<std::uint16_t>(std::stoi(f[1]))}] =
          RegistrySerial{StateNamed(f[2]), f[3], f[4], 0, -1};
    }
    std::stringstream attempts(server_.Query(
        database_,
        "SELECT station, station_id, seq, time, action, result, verify, ser0, ser1, config,"
        " key1_method, key2_method, key1_check, key2_check, workfile FROM keyburn_attempts"));
    for (std::string line; std::getline(attempts, line);) {
      const auto f = Split(line);
      if (f.size() != 15) continue;
      line::Attempt attempt;
      attempt.seq = std::stoll(f[2]);
      attempt.time = f[3];
      attempt.entry = store::JournalEntryFromColumns(std::span(f).subspan(4));
      tables.attempts[{f[0], f[1], attempt.seq}] = attempt;
    }
    return tables;
  }

 private:
  const testing::PostgresServer& server_;
  std::string database_;
};

TEST(LineSimulation, TheRealRegistryKeepsTheSamePromises) {
  testing::PostgresServer server;
  REQUIRE_SERVER(server);
  const char* one =
      std::getenv("KEYBURN_SIM_PG_ALL") == nullptr ? std::getenv("KEYBURN_SIM_PG_SEED") : nullptr;
  const char* first = std::getenv("KEYBURN_SIM_PG_SEED");
  const char* seconds = std::getenv("KEYBURN_SIM_PG_SECONDS");
  const auto budget = std::chrono::seconds(seconds != nullptr ? std::atoi(seconds) : 15);
  const auto start = std::chrono::steady_clock::now();
  int schedules = 0;
  for (std::uint64_t seed = first != nullptr ? std::strtoull(first, nullptr, 10) : 1;
       std::chrono::steady_clock::now() - start < budget; ++seed) {
    LineSetup setup = SetupForSeed(seed);
    if (!setup.registry) continue;  // a line without a registry has nothing new here
    setup.slowRegistry = true;
    const std::string database = "line" + std::to_string(seed);
    ASSERT_TRUE(server.CreateDatabase(database));
    PostgresBackend backend(server, database);
    const RunOutcome outcome = RunSchedule(setup, ScheduleForSeed(seed, setup), {}, &backend);
    ++schedules;
    ASSERT_FALSE(outcome.violation)
        << "seed " << seed << ": " << DescribeSetup(setup) << "\n"
        << outcome.violation->invariant << ": " << outcome.violation->detail
        << "\nreplay: KEYBURN_SIM_PG_SEED=" << seed;
    if (one != nullptr) break;
  }
  std::cout << schedules << " schedules on the real registry, seeds from "
            << (first != nullptr ? first : "1") << "\n";
  EXPECT_GT(schedules, 0);
}

}  // namespace
}  // namespace kb::simulation
