#pragma once
// The serial registry that a line of stations shares: a PostgreSQL database reached
// through ODBC, in which every serial number (SER_0 with SER_1) is reserved by one
// station before a card is programmed with it, and every card action attempt of every
// station is recorded.
//
// The schema is Keyburn's own: the first connection creates it in one transaction and
// records its version; a database whose schema is newer than this program knows is
// refused. Tables:
//   keyburn_schema   (version)
//   keyburn_serials  (ser1, ser0) unique; state reserved / programmed / discarded; the
//                    station and its identity; reserved_at, finished_at; the
//                    configuration word, the two key methods and key check values.
//                    Never a key.
//   keyburn_attempts (station, station_id, seq) unique; the journal's columns.
// All statements carry their values as bound parameters.
//
// Reservations are atomic by the table's key: a serial number is inserted as reserved
// by one station or not at all, so any number of stations asking for the same serial,
// or for "the next free one above", never get the same one.
//
// Every call connects when there is no connection, with a short login and statement
// timeout; a call that fails leaves the registry without a connection and says why in
// Reason() (the password masked), and the next call connects again. Nothing is thrown.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "line/Registry.h"

namespace kb::line {

class OdbcConnection;

// The schema version this program creates and knows.
// Version 2 tells stations apart by their names and their identities (station_id):
// two computers given one name never take each other's reservations or attempt numbers.
inline constexpr int kRegistrySchemaVersion = 2;
// Seconds for logging in and for each statement.
inline constexpr int kRegistryTimeoutSeconds = 3;
// Rows of the server's that the report asks for at a time.
inline constexpr int kReportBatchRows = 1000;
// The environment variable that may hold the registry's password, so that it need not
// stand in Keyburn.ini.
inline constexpr const char* kRegistryPasswordVariable = "KEYBURN_REGISTRY_PASSWORD";

class SerialRegistry final : public Registry {
 public:
  // `connection`: an ODBC connection string or a DSN name. `station`: this station's name.
  // `stationId`: what tells this station from any other of the same name (the identity
  // its working folder keeps); empty for a caller that only reads, as the report does.
  SerialRegistry(std::string connection, std::string station, std::string stationId = {});
  ~SerialRegistry() override;
  SerialRegistry(const SerialRegistry&) = delete;
  SerialRegistry& operator=(const SerialRegistry&) = delete;

  bool Connect() override;
  [[nodiscard]] bool Connected() const override { return db_ != nullptr; }
  // The driver's words, the password masked.
  [[nodiscard]] const std::string& Reason() const override { return reason_; }
  [[nodiscard]] const std::string& Station() const override { return station_; }
  [[nodiscard]] std::string ShownConnection() const override;

  Reservation Reserve(std::uint16_t ser0, std::uint16_t ser1) override;
  std::optional<std::uint16_t> SendAndReserveNext(
      const std::vector<Settlement>& settlements, const std::vector<Attempt>& attempts,
      std::uint16_t ser0, std::uint16_t ser1, bool withCheckDigit,
      const std::function<bool(std::uint16_t)>& skip) override;
  bool Send(const std::vector<Settlement>& settlements,
            const std::vector<Attempt>& attempts) override;
  std::optional<std::int64_t> LastAttemptNumber() override;
  std::optional<bool> SentToCard(std::uint16_t ser0, std::uint16_t ser1) override;
  std::optional<std::vector<OpenReservation>> OpenReservations(bool allStations) override;

  // Single outcomes, each its own transaction.
  // The outcome of a card programmed with a serial number this station reserved.
  bool MarkProgrammed(std::uint16_t ser0, std::uint16_t ser1, const SerialFacts& facts);
  // A reservation given back: the serial is free again.
  bool Release(std::uint16_t ser0, std::uint16_t ser1);
  // A serial that is never to be used: the card may hold it.
  bool Discard(std::uint16_t ser0, std::uint16_t ser1);
  // Records attempts in one transaction.
  bool Record(const std::vector<Attempt>& attempts);

  // The report for `--line-report`: CSV with the header
  // "section,station,date,detail,count", from `since` ("YYYY-MM-DD", empty: all), the
  // sections "programmed" (per station and day), "failure" (per station, day and
  // result), "mismatch" (one line per card read back otherwise: the detail is SER_1
  // SER_0), "reserved" (one line per open reservation). False with Reason().
  // The lines go to `out` as they come, kReportBatchRows rows of the server's at a time:
  // after a failure `out` may hold the report's beginning, whole lines only, and nothing
  // when the registry could not be read at all. When `out` fails, the report stops there
  // (true: the registry was read; `out` tells the rest).
  bool WriteReport(const std::string& since, std::ostream& out);

 private:
  template <typename Work>
  bool Try(Work&& work);
  std::optional<std::uint16_t> TakeNextAbove(OdbcConnection& db, std::uint16_t ser0,
                                             std::uint16_t ser1, bool withCheckDigit,
                                             const std::function<bool(std::uint16_t)>& skip);
  void Apply(OdbcConnection& db, const Settlement& settlement);
  void Insert(OdbcConnection& db, const Attempt& attempt);

  std::string connection_;
  std::string station_;
  std::string stationId_;
  std::string password_;  // from the environment, when the connection gives none
  std::unique_ptr<OdbcConnection> db_;
  std::string reason_;
};

}  // namespace kb::line
