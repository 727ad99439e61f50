#pragma once
// A small, synchronous ODBC client: one connection, statements with bound parameters
// only, rows fetched whole as text. The same code runs on unixODBC (Linux) and on the
// Windows system's odbc32.
//
// Errors: every call that fails throws OdbcError with the driver's diagnostics
// (SQLSTATE and message), the connection string's password masked. The class is for
// the serial registry's own use: the registry catches these at its boundary, and
// nothing else sees them.
//
// Time: the login and every statement have a timeout in seconds (the driver's
// SQL_ATTR_LOGIN_TIMEOUT and SQL_ATTR_QUERY_TIMEOUT), so that a server that does not
// answer costs a few seconds, not a hung window. Not thread-safe: one thread at a time.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kb::line {

class OdbcError : public std::runtime_error {
 public:
  OdbcError(const std::string& message, std::string sqlState)
      : std::runtime_error(message), sqlState_(std::move(sqlState)) {}
  // The first diagnostic's SQLSTATE ("23505" for a unique violation); may be empty.
  [[nodiscard]] const std::string& SqlState() const { return sqlState_; }
  // Whether the connection is gone (class 08, or the driver's own "no connection").
  [[nodiscard]] bool ConnectionLost() const;

 private:
  std::string sqlState_;
};

// A parameter: an integer (bound as BIGINT), a text (UTF-8; it crosses to the driver as
// UTF-16, as every text does, so that no code page stands between), or NULL.
using OdbcParam = std::variant<std::int64_t, std::string, std::nullptr_t>;
// A row: each column as text, nullopt for NULL.
using OdbcRow = std::vector<std::optional<std::string>>;

// The connection string with the value of every Pwd= or Password= key replaced by
// "***", for any message that shows it.
[[nodiscard]] std::string MaskPassword(std::string_view connection);

// `text` with every occurrence of `secret` (when not empty) replaced by "***".
[[nodiscard]] std::string MaskSecret(std::string text, std::string_view secret);

// Whether `connection` is an ODBC connection string ("Driver=...;..." or "DSN=...") rather
// than a bare data source name.
[[nodiscard]] bool IsConnectionString(std::string_view connection);

// TCP keepalive on the registry's connection: a link that drops without a reset (a host
// gone, a cable pulled) is found dead after about a quarter of a minute instead of the
// system's two hours. A server that is paused still answers keepalives; the station's
// own deadline covers that.
inline constexpr int kKeepaliveIdleSeconds = 10;
inline constexpr int kKeepaliveIntervalSeconds = 3;

// `connection` (a connection string) with the driver's keepalive keys added, unless it
// sets them itself.
[[nodiscard]] std::string WithKeepalive(std::string connection);

class OdbcConnection {
 public:
  // Connects with `connection` (a connection string, or a bare DSN name). Throws
  // OdbcError.
  OdbcConnection(const std::string& connection, int timeoutSeconds);
  ~OdbcConnection();
  OdbcConnection(const OdbcConnection&) = delete;
  OdbcConnection& operator=(const OdbcConnection&) = delete;

  // Runs one statement; gives the rows of its result set (none for a statement without
  // one).
  std::vector<OdbcRow> Run(std::string_view sql, const std::vector<OdbcParam>& params = {});
  // The number of rows the last Run changed.
  [[nodiscard]] std::int64_t RowsChanged() const { return rowsChanged_; }

  // Transactions: autocommit is on outside Begin .. Commit/Rollback.
  void Begin();
  void Commit();
  // Never throws: a connection already lost has nothing to roll back.
  void Rollback() noexcept;

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  std::string password_;  // only to mask it in messages
  int timeoutSeconds_ = 0;
  std::int64_t rowsChanged_ = 0;
};

}  // namespace kb::line
