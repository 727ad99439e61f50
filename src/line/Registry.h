#pragma once
// What a station asks of the serial registry that a line of stations shares: every
// serial number (SER_0 with SER_1) is reserved by one station before a card is
// programmed with it, and every card action attempt of every station is recorded.
//
// SerialRegistry (PostgreSQL over ODBC) is the registry of a real line; a test's line
// may put an in-process registry of its own in its place.
//
// Contract for every call: it connects when there is no connection; one that cannot
// reach the registry, or fails on the way, leaves it without a connection and says why
// in Reason() (never with a password), and the next call connects again. Nothing is
// thrown. A call that sends several things (settlements, attempts, a reservation) is one
// transaction: all of it reaches the registry, or none of it does.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "store/Journal.h"

namespace kb::line {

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

class Registry {
 public:
  virtual ~Registry() = default;

  // Connects (when not connected) and makes sure of the schema. False with Reason().
  virtual bool Connect() = 0;
  [[nodiscard]] virtual bool Connected() const = 0;
  // Why the last call failed, the password masked.
  [[nodiscard]] virtual const std::string& Reason() const = 0;
  [[nodiscard]] virtual const std::string& Station() const = 0;
  // The connection as it may be shown: the password masked.
  [[nodiscard]] virtual std::string ShownConnection() const = 0;

  // Reserves this serial number for this station, unless it is reserved, programmed or
  // discarded already (a reservation this station holds counts as its own: the same name
  // and identity).
  virtual Reservation Reserve(std::uint16_t ser0, std::uint16_t ser1) = 0;

  // Settles outcomes and records attempts, then reserves the first free SER_0 above
  // `ser0` with this SER_1 (with the check digit: the next base values each with its
  // check digit; `skip` tells the values to pass by as well, the open workfile's cards),
  // all in one transaction: a card's outcome, its journal lines and the next card's
  // serial number cost one commit. The value reserved, or nullopt: none is left below
  // FFFF (the outcomes and attempts were sent all the same) or the registry is away
  // (nothing was); Connected() tells which.
  virtual std::optional<std::uint16_t> SendAndReserveNext(
      const std::vector<Settlement>& settlements, const std::vector<Attempt>& attempts,
      std::uint16_t ser0, std::uint16_t ser1, bool withCheckDigit,
      const std::function<bool(std::uint16_t)>& skip) = 0;
  std::optional<std::uint16_t> ReserveNextAbove(std::uint16_t ser0, std::uint16_t ser1,
                                                bool withCheckDigit,
                                                const std::function<bool(std::uint16_t)>& skip) {
    return SendAndReserveNext({}, {}, ser0, ser1, withCheckDigit, skip);
  }

  // Settles outcomes and records attempts, all in one transaction. An attempt the
  // registry holds already (the same station and number) is left as it is, so sending
  // again does no harm.
  virtual bool Send(const std::vector<Settlement>& settlements,
                    const std::vector<Attempt>& attempts) = 0;

  // The highest attempt number the registry holds for this station (0 for none).
  virtual std::optional<std::int64_t> LastAttemptNumber() = 0;
  // Whether this station's recorded attempts show the serial sent to a card (a program's
  // "started" line); nullopt when the registry is away. A PROGRAM refused before anything
  // was sent leaves no such line.
  virtual std::optional<bool> SentToCard(std::uint16_t ser0, std::uint16_t ser1) = 0;
  // Reservations without a result: this station's, or every station's.
  virtual std::optional<std::vector<OpenReservation>> OpenReservations(bool allStations) = 0;
};

// The values of SER_0 above `ser0` in the order a batch takes them: with the check digit,
// the next base values each with its check digit; nullopt when none is left below FFFF.
[[nodiscard]] std::optional<std::uint16_t> NextSer0Candidate(std::uint16_t ser0,
                                                             bool withCheckDigit);

// Makes the registry a station uses: `connection` is [line] registry, `station` the
// station's name, `stationId` what tells it from any other station of that name.
using RegistryMaker = std::function<std::unique_ptr<Registry>(
    const std::string& connection, const std::string& station, const std::string& stationId)>;

}  // namespace kb::line
