#pragma once
// An in-process serial registry for a simulated line: the rules of the line's
// PostgreSQL registry (a serial reserved by one station or not at all, outcomes only for
// the station's own reservations, a station being its name with its identity, attempts
// unique by station, identity and number, each call one transaction) over plain maps, so that thousands of schedules run in seconds. The
// registry away and a killed process's connection are ProcessRegistry's (RegistryBackend.h).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "line/Registry.h"

namespace kb::simulation {

// A row of the serial table.
struct RegistrySerial {
  line::SerialState state = line::SerialState::Reserved;
  std::string station;
  std::string stationId;
  std::int64_t reservedAt = 0;  // the server's own counter, for "since"
  int process = 0;              // which client made it (not a column: for the checks)
};

// The server: what every station's client reads and writes.
struct RegistryServer {
  std::map<std::pair<std::uint16_t, std::uint16_t>, RegistrySerial> serials;  // (ser1, ser0)
  // (station, identity, seq)
  std::map<std::tuple<std::string, std::string, std::int64_t>, line::Attempt> attempts;
  std::int64_t clock = 0;  // counts transactions
};

// One station's connection to the server.
class MemoryRegistry final : public line::Registry {
 public:
  // `process` tells the simulation which process the client belongs to.
  MemoryRegistry(RegistryServer& server, std::string station, std::string stationId, int process)
      : server_(server),
        station_(std::move(station)),
        stationId_(std::move(stationId)),
        process_(process) {}

  bool Connect() override;
  [[nodiscard]] bool Connected() const override { return connected_; }
  [[nodiscard]] const std::string& Reason() const override { return reason_; }
  [[nodiscard]] const std::string& Station() const override { return station_; }
  [[nodiscard]] std::string ShownConnection() const override { return "simulated registry"; }
  line::Reservation Reserve(std::uint16_t ser0, std::uint16_t ser1) override;
  std::optional<std::uint16_t> SendAndReserveNext(
      const std::vector<line::Settlement>& settlements, const std::vector<line::Attempt>& attempts,
      std::uint16_t ser0, std::uint16_t ser1, bool withCheckDigit,
      const std::function<bool(std::uint16_t)>& skip) override;
  bool Send(const std::vector<line::Settlement>& settlements,
            const std::vector<line::Attempt>& attempts) override;
  std::optional<std::int64_t> LastAttemptNumber() override;
  std::optional<bool> SentToCard(std::uint16_t ser0, std::uint16_t ser1) override;
  std::optional<std::vector<line::OpenReservation>> OpenReservations(bool allStations) override;

 private:
  // Whether a row of the serial table is this station's own.
  [[nodiscard]] bool Own(const RegistrySerial& row) const {
    return row.station == station_ && row.stationId == stationId_;
  }
  void Apply(const line::Settlement& settlement);
  void Insert(const line::Attempt& attempt);

  RegistryServer& server_;
  std::string station_;
  std::string stationId_;
  int process_ = 0;
  bool connected_ = false;
  std::string reason_;
};

}  // namespace kb::simulation
