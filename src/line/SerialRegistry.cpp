#include "line/SerialRegistry.h"

#include <cstdlib>
#include <set>
#include <utility>

#include "card/WordText.h"
#include "line/Odbc.h"
#include "store/CsvField.h"
#include "store/Workfile.h"

namespace kb::line {
namespace {

// Taken by every station that sets the schema up, so that stations started together on
// an empty database do not create the tables twice.
constexpr std::int64_t kSchemaLock = 0x4B42'5245'4731;  // "KBREG1"

constexpr const char* kCreateStatements[] = {
    "CREATE TABLE keyburn_serials ("
    " ser1 integer NOT NULL CHECK (ser1 BETWEEN 0 AND 65535),"
    " ser0 integer NOT NULL CHECK (ser0 BETWEEN 0 AND 65535),"
    " state text NOT NULL CHECK (state IN ('reserved', 'programmed', 'discarded')),"
    " station text NOT NULL,"
    " station_id text NOT NULL DEFAULT '',"
    " reserved_at timestamptz NOT NULL DEFAULT now(),"
    " finished_at timestamptz,"
    " config text, key1_method text, key2_method text, key1_check text, key2_check text,"
    " PRIMARY KEY (ser1, ser0))",
    "CREATE INDEX keyburn_serials_open ON keyburn_serials (station) WHERE state = 'reserved'",
    "CREATE TABLE keyburn_attempts ("
    " station text NOT NULL,"
    " station_id text NOT NULL DEFAULT '',"
    " seq bigint NOT NULL,"
    " time text NOT NULL,"
    " action text NOT NULL,"
    " result text NOT NULL,"
    " verify text NOT NULL,"
    " ser0 text NOT NULL, ser1 text NOT NULL, config text NOT NULL,"
    " key1_method text NOT NULL, key2_method text NOT NULL,"
    " key1_check text NOT NULL, key2_check text NOT NULL,"
    " workfile text NOT NULL, port text NOT NULL,"
    " received_at timestamptz NOT NULL DEFAULT now(),"
    " PRIMARY KEY (station, station_id, seq))",
    "CREATE INDEX keyburn_attempts_serial ON keyburn_attempts (ser1, ser0)",
};

// From version 1, whose stations were told apart by their names alone: every row made
// then belongs to the station of its name with the empty identity.
constexpr const char* kUpgradeFrom1[] = {
    "ALTER TABLE keyburn_serials ADD COLUMN station_id text NOT NULL DEFAULT ''",
    "ALTER TABLE keyburn_attempts ADD COLUMN station_id text NOT NULL DEFAULT ''",
    "ALTER TABLE keyburn_attempts DROP CONSTRAINT keyburn_attempts_pkey",
    "ALTER TABLE keyburn_attempts ADD PRIMARY KEY (station, station_id, seq)",
};

std::int64_t Int(std::uint16_t value) { return static_cast<std::int64_t>(value); }

// A NULL column reads as empty text.
std::string Text(const std::optional<std::string>& value) { return value.value_or(""); }

// Masking changes the text only when it finds a password to hide, so a difference means that the
// connection brings its own.
bool HasPasswordKey(const std::string& connection) {
  return MaskPassword(connection) != connection;
}

}  // namespace

SerialRegistry::SerialRegistry(std::string connection, std::string station, std::string stationId)
    : connection_(std::move(connection)),
      station_(std::move(station)),
      stationId_(std::move(stationId)) {
  if (const char* password = std::getenv(kRegistryPasswordVariable);
      password != nullptr && *password != '\0' && !HasPasswordKey(connection_))
    password_ = password;
}

// Defined here because the header only declares OdbcConnection, and the unique_ptr needs the
// complete type to delete it.
SerialRegistry::~SerialRegistry() = default;

// A password from the environment is kept apart in password_, so only one written in connection_
// needs masking.
std::string SerialRegistry::ShownConnection() const { return MaskPassword(connection_); }

// The work may have filled its captured results before it failed, so callers must look at the
// return value or at Connected() before they use them.
template <typename Work>
bool SerialRegistry::Try(Work&& work) {
  if (!Connect()) return false;
  try {
    work(*db_);
    return true;
  } catch (const OdbcError& error) {
    // Undoes whatever the work had sent in an open transaction, before the connection is given up.
    db_->Rollback();
    reason_ = MaskSecret(error.what(), password_);
    db_.reset();  // the next call connects again
    return false;
  }
}

bool SerialRegistry::Connect() {
  if (db_) return true;
  try {
    std::string connection =
        WithKeepalive(IsConnectionString(connection_) ? connection_ : "DSN=" + connection_);
    if (!password_.empty()) connection += ";Pwd={" + password_ + "}";
    auto db = std::make_unique<OdbcConnection>(connection, kRegistryTimeoutSeconds);
    db->Begin();
    db->Run("SELECT pg_advisory_xact_lock(?)", {kSchemaLock});
    db->Run("CREATE TABLE IF NOT EXISTS keyburn_schema (version integer NOT NULL)");
    const auto rows = db->Run("SELECT max(version) FROM keyburn_schema");
    const std::optional<std::string> found = rows.empty() ? std::nullopt : rows[0][0];
    if (!found) {
      for (const char* statement : kCreateStatements) db->Run(statement);
      db->Run("INSERT INTO keyburn_schema (version) VALUES (?)",
              {std::int64_t{kRegistrySchemaVersion}});
    } else if (std::atoi(found->c_str()) == 1) {
      for (const char* statement : kUpgradeFrom1) db->Run(statement);
      db->Run("UPDATE keyburn_schema SET version = ?", {std::int64_t{kRegistrySchemaVersion}});
    } else if (std::atoi(found->c_str()) > kRegistrySchemaVersion) {
      db->Rollback();
      reason_ = "the registry's schema is version " + *found + ", newer than this Keyburn knows (" +
                std::to_string(kRegistrySchemaVersion) + "): update Keyburn";
      return false;
    }
    db->Commit();
    db_ = std::move(db);
    reason_.clear();
    return true;
  } catch (const OdbcError& error) {
    reason_ = MaskSecret(error.what(), password_);
    return false;
  }
}

Reservation SerialRegistry::Reserve(std::uint16_t ser0, std::uint16_t ser1) {
  Reservation answer;
  const bool asked = Try([&](OdbcConnection& db) {
    // Twice at most: a reservation given back between the two statements frees it.
    for (int round = 0; round < 2; ++round) {
      db.Run(
          "INSERT INTO keyburn_serials (ser1, ser0, state, station, station_id)"
          " VALUES (?, ?, 'reserved', ?, ?) ON CONFLICT DO NOTHING",
          {Int(ser1), Int(ser0), station_, stationId_});
      if (db.RowsChanged() == 1) {
        answer.outcome = Reservation::Outcome::Reserved;
        answer.station = station_;
        return;
      }
      const auto rows = db.Run(
          "SELECT state, station, to_char(reserved_at, 'YYYY-MM-DD HH24:MI:SS'), station_id"
          " FROM keyburn_serials WHERE ser1 = ? AND ser0 = ?",
          {Int(ser1), Int(ser0)});
      if (rows.empty()) continue;
      const std::string state = Text(rows[0][0]);
      answer.station = Text(rows[0][1]);
      answer.since = Text(rows[0][2]);
      if (state != "reserved")
        answer.outcome = Reservation::Outcome::Recorded;
      else if (answer.station == station_ && Text(rows[0][3]) == stationId_)
        answer.outcome = Reservation::Outcome::Reserved;
      else
        answer.outcome = Reservation::Outcome::HeldElsewhere;
      return;
    }
    answer.outcome = Reservation::Outcome::HeldElsewhere;
  });
  if (!asked) answer.outcome = Reservation::Outcome::Away;
  return answer;
}

std::optional<std::uint16_t> SerialRegistry::TakeNextAbove(
    OdbcConnection& db, std::uint16_t ser0, std::uint16_t ser1, bool withCheckDigit,
    const std::function<bool(std::uint16_t)>& skip) {
  std::optional<std::uint16_t> candidate = NextSer0Candidate(ser0, withCheckDigit);
  while (candidate) {
    // The values taken above the candidate, a page at a time, so that a crowded range
    // costs one query per page, not one per value.
    std::set<std::uint16_t> taken;
    const auto rows = db.Run(
        "SELECT ser0 FROM keyburn_serials WHERE ser1 = ? AND ser0 >= ? ORDER BY ser0 LIMIT 512",
        {Int(ser1), Int(*candidate)});
    for (const auto& row : rows) taken.insert(static_cast<std::uint16_t>(std::stoi(Text(row[0]))));
    const std::uint16_t pageEnd = rows.size() < 512 ? std::uint16_t{0xFFFF} : *taken.rbegin();
    while (candidate && *candidate <= pageEnd &&
           (taken.contains(*candidate) || (skip && skip(*candidate))))
      candidate = NextSer0Candidate(*candidate, withCheckDigit);
    if (!candidate || *candidate > pageEnd) continue;
    // The table's key decides: inserted for this station, or taken by another meanwhile
    // (inside a transaction too: a second insert of the same key waits for the first's
    // commit, then does nothing).
    db.Run(
        "INSERT INTO keyburn_serials (ser1, ser0, state, station, station_id)"
        " VALUES (?, ?, 'reserved', ?, ?) ON CONFLICT DO NOTHING",
        {Int(ser1), Int(*candidate), station_, stationId_});
    if (db.RowsChanged() == 1) return candidate;
    candidate = NextSer0Candidate(*candidate, withCheckDigit);
  }
  return std::nullopt;
}

std::optional<std::uint16_t> SerialRegistry::SendAndReserveNext(
    const std::vector<Settlement>& settlements, const std::vector<Attempt>& attempts,
    std::uint16_t ser0, std::uint16_t ser1, bool withCheckDigit,
    const std::function<bool(std::uint16_t)>& skip) {
  // Set before the commit, so it can hold a value even when the commit fails; the Connected() test
  // below discards it.
  std::optional<std::uint16_t> reserved;
  Try([&](OdbcConnection& db) {
    // One settlement or attempt is enough to need a transaction, because the reservation follows
    // it.
    const bool several = !settlements.empty() || !attempts.empty();
    if (several) db.Begin();
    for (const Settlement& settlement : settlements) Apply(db, settlement);
    for (const Attempt& attempt : attempts) Insert(db, attempt);
    // Comes after the settlements, so a serial released just above is free again for this search:
    // releasing 0x0010 and asking above 0x000F without check digit can return 0x0010.
    reserved = TakeNextAbove(db, ser0, ser1, withCheckDigit, skip);
    if (several) db.Commit();
  });
  if (!Connected()) return std::nullopt;  // rolled back: nothing was reserved
  return reserved;
}

void SerialRegistry::Apply(OdbcConnection& db, const Settlement& settlement) {
  const Serial s = settlement.serial;
  const SerialFacts& f = settlement.facts;
  switch (settlement.kind) {
    case Settlement::Kind::Programmed:
      db.Run(
          "UPDATE keyburn_serials SET state = 'programmed', finished_at = now(), config = ?,"
          " key1_method = ?, key2_method = ?, key1_check = ?, key2_check = ?"
          " WHERE ser1 = ? AND ser0 = ? AND station = ? AND station_id = ? AND state = 'reserved'",
          {f.config, f.key1Method, f.key2Method, f.key1Check, f.key2Check, Int(s.ser1), Int(s.ser0),
           station_, stationId_});
      break;
    case Settlement::Kind::Release:
      db.Run(
          "DELETE FROM keyburn_serials"
          " WHERE ser1 = ? AND ser0 = ? AND station = ? AND station_id = ? AND state = 'reserved'",
          {Int(s.ser1), Int(s.ser0), station_, stationId_});
      break;
    case Settlement::Kind::Discard:
      db.Run(
          "UPDATE keyburn_serials SET state = 'discarded', finished_at = now()"
          " WHERE ser1 = ? AND ser0 = ? AND station = ? AND station_id = ? AND state = 'reserved'",
          {Int(s.ser1), Int(s.ser0), station_, stationId_});
      break;
  }
}

void SerialRegistry::Insert(OdbcConnection& db, const Attempt& attempt) {
  const store::JournalEntry& e = attempt.entry;
  db.Run(
      "INSERT INTO keyburn_attempts (station, station_id, seq, time, action, result, verify,"
      " ser0, ser1, config, key1_method, key2_method, key1_check, key2_check, workfile, port)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
      {station_, stationId_, attempt.seq, attempt.time, e.action, e.result, e.verify, e.ser0,
       e.ser1, e.config, e.key1Method, e.key2Method, e.key1Check, e.key2Check, e.workfile, e.port});
}

// True means that the statement ran, not that a reserved row was found. Serial takes ser0 first,
// while the SQL keys name ser1 first.
bool SerialRegistry::MarkProgrammed(std::uint16_t ser0, std::uint16_t ser1,
                                    const SerialFacts& facts) {
  return Send({{Settlement::Kind::Programmed, {ser0, ser1}, facts}}, {});
}

bool SerialRegistry::Release(std::uint16_t ser0, std::uint16_t ser1) {
  return Send({{Settlement::Kind::Release, {ser0, ser1}, {}}}, {});
}

bool SerialRegistry::Discard(std::uint16_t ser0, std::uint16_t ser1) {
  return Send({{Settlement::Kind::Discard, {ser0, ser1}, {}}}, {});
}

bool SerialRegistry::Record(const std::vector<Attempt>& attempts) { return Send({}, attempts); }

bool SerialRegistry::Send(const std::vector<Settlement>& settlements,
                          const std::vector<Attempt>& attempts) {
  // Nothing to send succeeds without connecting, even while the registry is away.
  if (settlements.empty() && attempts.empty()) return true;
  return Try([&](OdbcConnection& db) {
    // A single statement is atomic by itself; from two on, the transaction makes them all or
    // nothing.
    const bool several = settlements.size() + attempts.size() > 1;
    if (several) db.Begin();
    for (const Settlement& settlement : settlements) Apply(db, settlement);
    for (const Attempt& attempt : attempts) Insert(db, attempt);
    if (several) db.Commit();
  });
}

std::optional<std::int64_t> SerialRegistry::LastAttemptNumber() {
  std::optional<std::int64_t> last;
  Try([&](OdbcConnection& db) {
    const auto rows = db.Run(
        "SELECT coalesce(max(seq), 0) FROM keyburn_attempts"
        " WHERE station = ? AND station_id = ?",
        {station_, stationId_});
    last = rows.empty() ? 0 : std::stoll(Text(rows[0][0]));
  });
  return last;
}

std::optional<bool> SerialRegistry::SentToCard(std::uint16_t ser0, std::uint16_t ser1) {
  std::optional<bool> sent;
  Try([&](OdbcConnection& db) {
    const auto rows = db.Run(
        "SELECT 1 FROM keyburn_attempts WHERE station = ? AND action = 'program'"
        " AND result = ? AND ser0 = ? AND ser1 = ? LIMIT 1",
        {station_, std::string(store::kResultStarted), card::FormatWordText(ser0),
         card::FormatWordText(ser1)});
    sent = !rows.empty();
  });
  return sent;
}

std::optional<std::vector<OpenReservation>> SerialRegistry::OpenReservations(bool allStations) {
  std::vector<OpenReservation> open;
  const bool asked = Try([&](OdbcConnection& db) {
    const std::string sql =
        "SELECT ser0, ser1, station, to_char(reserved_at, 'YYYY-MM-DD HH24:MI:SS')"
        " FROM keyburn_serials WHERE state = 'reserved'" +
        std::string(allStations ? "" : " AND station = ? AND station_id = ?") +
        " ORDER BY station, ser1, ser0";
    const auto rows = allStations ? db.Run(sql) : db.Run(sql, {station_, stationId_});
    for (const auto& row : rows)
      open.push_back({static_cast<std::uint16_t>(std::stoi(Text(row[0]))),
                      static_cast<std::uint16_t>(std::stoi(Text(row[1]))), Text(row[2]),
                      Text(row[3])});
  });
  if (!asked) return std::nullopt;
  return open;
}

bool SerialRegistry::WriteReport(const std::string& since, std::ostream& out) {
  const auto line = [&out](const std::string& section, const std::string& station,
                           const std::string& date, const std::string& detail,
                           const std::string& count) {
    out << store::CsvField(section) << ',' << store::CsvField(station) << ','
        << store::CsvField(date) << ',' << store::CsvField(detail) << ',' << store::CsvField(count)
        << "\r\n";
  };
  return Try([&](OdbcConnection& db) {
    // Each section's rows come from a cursor on the server, kReportBatchRows at a time,
    // and go to `out` before the next batch is asked for, so that the report's memory
    // stays the same however much the registry holds. (A plain SELECT would not do:
    // psqlODBC reads a statement's whole result into memory before the first row is
    // fetched.) One read-only snapshot serves every section, so that the report shows
    // the registry at one moment however long writing it takes.
    db.Begin();
    db.Run("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY");
    // Every row is read: the cursors are planned for the whole result, as a plain query
    // is, not for their first rows.
    db.Run("SET LOCAL cursor_tuple_fraction = 1.0");
    bool headed = false;
    const std::string fetch = "FETCH " + std::to_string(kReportBatchRows) + " FROM keyburn_report";
    // False when `out` failed: nothing more is read for a report that cannot be written.
    const auto section = [&](const std::string& select, const std::vector<OdbcParam>& params,
                             const auto& write) {
      db.Run("DECLARE keyburn_report NO SCROLL CURSOR FOR " + select, params);
      for (;;) {
        const std::vector<OdbcRow> rows = db.Run(fetch);
        // The header waits for the first rows, so that a registry that cannot be read
        // at all leaves nothing on `out`.
        if (!headed) line("section", "station", "date", "detail", "count");
        headed = true;
        for (const OdbcRow& row : rows) write(row);
        if (!out) return false;
        if (rows.size() < static_cast<std::size_t>(kReportBatchRows)) break;
      }
      db.Run("CLOSE keyburn_report");
      return true;
    };
    // Dates are the stations' own (the local date of each attempt).
    const std::vector<OdbcParam> from = {since};
    const bool written =
        section(
            "SELECT station, substr(time, 1, 10) AS day, count(*) FROM keyburn_attempts"
            " WHERE action = 'program' AND result = 'ok' AND substr(time, 1, 10) >= ?"
            " GROUP BY station, day ORDER BY station, day",
            from,
            [&](const OdbcRow& row) {
              line("programmed", Text(row[0]), Text(row[1]), "", Text(row[2]));
            }) &&
        section(
            "SELECT station, substr(time, 1, 10) AS day, result, count(*)"
            " FROM keyburn_attempts"
            " WHERE result NOT IN ('ok', 'started') AND substr(time, 1, 10) >= ?"
            " GROUP BY station, day, result ORDER BY station, day, result",
            from,
            [&](const OdbcRow& row) {
              line("failure", Text(row[0]), Text(row[1]), Text(row[2]), Text(row[3]));
            }) &&
        section(
            "SELECT station, time, ser1 || ' ' || ser0 FROM keyburn_attempts"
            " WHERE verify = 'mismatch' AND substr(time, 1, 10) >= ? ORDER BY station, seq",
            from,
            [&](const OdbcRow& row) {
              line("mismatch", Text(row[0]), Text(row[1]), Text(row[2]), "1");
            }) &&
        section(
            "SELECT station, to_char(reserved_at, 'YYYY-MM-DD HH24:MI:SS'),"
            " lpad(upper(to_hex(ser1)), 4, '0') || ' ' || lpad(upper(to_hex(ser0)), 4, '0')"
            " FROM keyburn_serials WHERE state = 'reserved' ORDER BY station, ser1, ser0",
            {}, [&](const OdbcRow& row) {
              line("reserved", Text(row[0]), Text(row[1]), Text(row[2]), "1");
            });
    // Only read: ended either way.
    if (written)
      db.Commit();
    else
      db.Rollback();
  });
}

}  // namespace kb::line
