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
//                    station; reserved_at, finished_at; the configuration word, the two
//                    key methods and key check values. Never a key.
//   keyburn_attempts (station, seq) unique; the journal's columns.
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

#include "store/Journal.h"

namespace kb::line {

class OdbcConnection;

// The schema version this program creates and knows.
inline constexpr int kRegistrySchemaVersion = 1;
// Seconds for logging in and for each statement.
inline constexpr int kRegistryTimeoutSeconds = 3;
// The environment variable that may hold the registry's password, so that it need not
// stand in Keyburn.ini.
inline constexpr const char* kRegistryPasswordVariable = "KEYBURN_REGISTRY_PASSWORD";

// What a card programmed with a serial number was given, for the registry's row.
struct SerialFacts {
  std::string config;
  std::string key1Method;
  std::string key2Method;
  std::string key1Check;
  std::string key2Check;
};

struct Serial {
  std::uint16_t ser0 = 0;
  std::uint16_t ser1 = 0;
  friend bool operator==(const Serial&, const Serial&) = default;
};

// The outcome of a serial this station reserved: programmed (with its facts), given
// back, or discarded.
struct Settlement {
  enum class Kind { Programmed, Release, Discard };
  Kind kind = Kind::Release;
  Serial serial;
  SerialFacts facts;
};

enum class SerialState { Free, Reserved, Programmed, Discarded };

// The answer to a reservation.
struct Reservation {
  enum class Outcome {
    Reserved,       // reserved for this station now, or held by it already
    HeldElsewhere,  // another station holds the reservation
    Recorded,       // programmed or discarded before: never again
    Away,           // the registry could not be asked
  };
  Outcome outcome = Outcome::Away;
  std::string station;  // who holds it (HeldElsewhere, Recorded)
  std::string since;    // when it was reserved, "2026-12-16 10:20:15" (server time)
};

// A reservation without a result.
struct OpenReservation {
  std::uint16_t ser0 = 0;
  std::uint16_t ser1 = 0;
  std::string station;
  std::string since;
};

// One journal line of a station, numbered by the station.
struct Attempt {
  std::int64_t seq = 0;
  std::string time;           // the journal's time column: local time with its offset
  store::JournalEntry entry;  // the other columns (its own time is not read)
};

class SerialRegistry {
 public:
  // `connection`: an ODBC connection string or a DSN name. `station`: this station's name.
  SerialRegistry(std::string connection, std::string station);
  ~SerialRegistry();
  SerialRegistry(const SerialRegistry&) = delete;
  SerialRegistry& operator=(const SerialRegistry&) = delete;

  // Connects (when not connected) and makes sure of the schema. False with Reason().
  bool Connect();
  [[nodiscard]] bool Connected() const { return db_ != nullptr; }
  // Why the last call failed: the driver's words, the password masked.
  [[nodiscard]] const std::string& Reason() const { return reason_; }
  [[nodiscard]] const std::string& Station() const { return station_; }
  // The connection as it may be shown: the password masked.
  [[nodiscard]] std::string ShownConnection() const;

  // Reserves this serial number for this station, unless it is reserved, programmed or
  // discarded already (a reservation this station holds counts as its own).
  Reservation Reserve(std::uint16_t ser0, std::uint16_t ser1);

  // Reserves the first free SER_0 above `ser0` with this SER_1: with the check digit,
  // the next base values each with its check digit. `skip` tells the values to pass by
  // as well (the open workfile's cards). nullopt when none is left below FFFF, or the
  // registry is away (then Reason() says why).
  std::optional<std::uint16_t> ReserveNextAbove(std::uint16_t ser0, std::uint16_t ser1,
                                                bool withCheckDigit,
                                                const std::function<bool(std::uint16_t)>& skip);

  // Send and then ReserveNextAbove, all in one transaction: a card's outcome, its journal
  // lines and the next card's serial number cost one commit (the server's wait for its
  // disk) instead of two. The value reserved, or nullopt: none is left (the outcomes and
  // attempts were sent all the same) or the registry is away (nothing was); Connected()
  // tells which.
  std::optional<std::uint16_t> SendAndReserveNext(const std::vector<Settlement>& settlements,
                                                  const std::vector<Attempt>& attempts,
                                                  std::uint16_t ser0, std::uint16_t ser1,
                                                  bool withCheckDigit,
                                                  const std::function<bool(std::uint16_t)>& skip);

  // The outcome of a card programmed with a serial number this station reserved.
  bool MarkProgrammed(std::uint16_t ser0, std::uint16_t ser1, const SerialFacts& facts);
  // A reservation given back: the serial is free again.
  bool Release(std::uint16_t ser0, std::uint16_t ser1);
  // A serial that is never to be used: the card may hold it.
  bool Discard(std::uint16_t ser0, std::uint16_t ser1);

  // Settles outcomes and records attempts, all in one transaction (one commit, the
  // costly part of a card's round trips).
  bool Send(const std::vector<Settlement>& settlements, const std::vector<Attempt>& attempts);

  // Records attempts in one transaction; one the registry holds already (the same
  // station and number) is left as it is, so sending again does no harm.
  bool Record(const std::vector<Attempt>& attempts);
  // The highest attempt number the registry holds for this station (0 for none).
  std::optional<std::int64_t> LastAttemptNumber();
  // The result of this station's last program attempt recorded for the serial, nullopt
  // when none (or away: see Connected()).
  std::optional<std::string> LastProgramResult(std::uint16_t ser0, std::uint16_t ser1);

  // Reservations without a result: this station's, or every station's.
  std::optional<std::vector<OpenReservation>> OpenReservations(bool allStations);

  // The report for `--line-report`: CSV with the header
  // "section,station,date,detail,count", from `since` ("YYYY-MM-DD", empty: all), the
  // sections "programmed" (per station and day), "failure" (per station, day and
  // result), "mismatch" (one line per card read back otherwise: the detail is SER_1
  // SER_0), "reserved" (one line per open reservation). False with Reason().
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
  std::string password_;  // from the environment, when the connection gives none
  std::unique_ptr<OdbcConnection> db_;
  std::string reason_;
};

}  // namespace kb::line
