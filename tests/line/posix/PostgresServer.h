#pragma once
// A PostgreSQL server of the test's own: initdb in a temporary folder, listening on a
// Unix socket in that folder only (no TCP port), trust authentication, run as the
// unprivileged user "nobody" when the tests run as root; the psqlODBC driver registered
// in a temporary odbcinst.ini (ODBCSYSINI, ODBCINI), one for the whole test process.
// Stopped and removed when the object goes, whatever happened.
//
// When the server programs or the driver are missing the test fails, unless
// KEYBURN_SKIP_REGISTRY=1 is set: then Missing() gives the reason to skip with.

#include <filesystem>
#include <string>
#include <vector>

namespace kb::testing {

class PostgresServer {
 public:
  // `durable`: the server waits for the disk at each commit, as a real one does (for the
  // benchmark); the tests' server does not.
  explicit PostgresServer(bool durable = false);
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  // Why there is no server (empty when it runs).
  [[nodiscard]] const std::string& Missing() const { return missing_; }
  // Whether the missing server is to be skipped rather than failed.
  [[nodiscard]] static bool SkipAllowed();

  // The ODBC connection string of the database `database` (made by CreateDatabase).
  [[nodiscard]] std::string Connection(const std::string& database = "postgres") const;
  // Runs SQL through psql on the database; true when psql succeeded.
  bool Psql(const std::string& database, const std::string& sql) const;
  // psql's output for a query: unaligned, tuples only.
  [[nodiscard]] std::string Query(const std::string& database, const std::string& sql) const;
  bool CreateDatabase(const std::string& name) const;

  // The server stops at once (as a crash or a pulled cable would look to a station), and
  // starts again.
  bool Stop();
  bool Start();
  // Every process of the server stops where it is (SIGSTOP), as on a hung host: its
  // connections stay open and nothing answers; Resume lets them go on (SIGCONT).
  bool Pause();
  void Resume();

 private:
  std::string AsServerUser(const std::string& command) const;
  std::filesystem::path dir_;
  std::filesystem::path bin_;
  std::string missing_;
  bool running_ = false;
  bool durable_ = false;
  std::vector<int> paused_;
};

}  // namespace kb::testing

// Ends a test whose server could not start: skipped when KEYBURN_SKIP_REGISTRY=1 allows
// it, failed otherwise. Used in a test body, with PostgresServer in scope.
#define REQUIRE_SERVER(server)                                                              \
  do {                                                                                      \
    if (!(server).Missing().empty()) {                                                      \
      if (::kb::testing::PostgresServer::SkipAllowed()) GTEST_SKIP() << (server).Missing(); \
      FAIL() << (server).Missing() << " (KEYBURN_SKIP_REGISTRY=1 skips instead)";           \
    }                                                                                       \
  } while (false)
