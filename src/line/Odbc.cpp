#include "line/Odbc.h"

#ifdef _WIN32
#include <windows.h>  // sql.h needs the Windows types
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "line/Utf16.h"

namespace kb::line {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Every text crosses to the driver through the wide (UTF-16) API. The narrow one would
// read our UTF-8 in the ANSI code page on Windows (and its results come back in it), so
// that "Győr-Ütem" reached the server as other letters, or as question marks.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));

// `utf8` as the wide API takes it, ended by a zero.
std::vector<SQLWCHAR> Wide(std::string_view utf8) {
  const std::u16string utf16 = Utf8ToUtf16(utf8);
  std::vector<SQLWCHAR> wide(utf16.begin(), utf16.end());
  wide.push_back(0);
  return wide;
}

// The wide text up to its first zero (or its end) as UTF-8.
std::string Narrow(const SQLWCHAR* wide, std::size_t size) {
  std::u16string utf16;
  for (std::size_t i = 0; i < size && wide[i] != 0; ++i) utf16 += static_cast<char16_t>(wide[i]);
  return Utf16ToUtf8(utf16);
}

// The diagnostics of a handle, one line each: "[SQLSTATE] message".
std::pair<std::string, std::string> Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::string text;
  std::string firstState;
  for (SQLSMALLINT record = 1;; ++record) {
    std::array<SQLWCHAR, 6> state{};
    SQLINTEGER native = 0;
    std::array<SQLWCHAR, 1024> message{};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state.data(), &native, message.data(),
                                        static_cast<SQLSMALLINT>(message.size()), &length);
    if (!SQL_SUCCEEDED(rc)) break;
    const std::string sqlState = Narrow(state.data(), state.size());
    if (firstState.empty()) firstState = sqlState;
    std::string line = Narrow(message.data(), message.size());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!text.empty()) text += "; ";
    text.append("[").append(sqlState).append("] ").append(line);
  }
  if (text.empty()) text = "the ODBC driver gave no reason";
  return {text, firstState};
}

// ODBC passes small integer attribute values in its pointer argument.
SQLPOINTER AttributeValue(SQLULEN value) {
  return reinterpret_cast<SQLPOINTER>(value);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

bool OdbcError::ConnectionLost() const {
  // 08xxx: connection exceptions; HYT00/HYT01: timeouts; psqlODBC reports a connection
  // it lost as a general error whose text says so.
  if (sqlState_.starts_with("08") || sqlState_ == "HYT00" || sqlState_ == "HYT01") return true;
  const std::string text = Lower(what());
  return text.find("connection") != std::string::npos &&
         (text.find("closed") != std::string::npos || text.find("lost") != std::string::npos ||
          text.find("no connection") != std::string::npos ||
          text.find("terminat") != std::string::npos);
}

std::string MaskPassword(std::string_view connection) {
  std::string masked;
  std::size_t start = 0;
  while (start <= connection.size()) {
    std::size_t end = connection.find(';', start);
    // A braced value may hold ';': it ends at its closing brace.
    const std::size_t equals = connection.find('=', start);
    if (equals != std::string_view::npos && (end == std::string_view::npos || equals < end) &&
        equals + 1 < connection.size() && connection[equals + 1] == '{') {
      const std::size_t close = connection.find('}', equals + 2);
      end = close == std::string_view::npos ? std::string_view::npos : connection.find(';', close);
    }
    if (end == std::string_view::npos) end = connection.size();
    const std::string_view pair = connection.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    std::string key = eq == std::string_view::npos ? std::string() : Lower(pair.substr(0, eq));
    key.erase(std::remove_if(key.begin(), key.end(),
                             [](unsigned char c) { return std::isspace(c) != 0; }),
              key.end());
    if (key == "pwd" || key == "password")
      masked += std::string(pair.substr(0, eq + 1)) + "***";
    else
      masked += pair;
    if (end == connection.size()) break;
    masked += ';';
    start = end + 1;
  }
  return masked;
}

std::string MaskSecret(std::string text, std::string_view secret) {
  if (secret.empty()) return text;
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
    text.replace(at, secret.size(), "***");
  return text;
}

bool IsConnectionString(std::string_view connection) {
  return connection.find('=') != std::string_view::npos;
}

std::string WithKeepalive(std::string connection) {
  std::string lower = connection;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.find("keepalivetime=") == std::string::npos)
    connection += ";KeepaliveTime=" + std::to_string(kKeepaliveIdleSeconds);
  if (lower.find("keepaliveinterval=") == std::string::npos)
    connection += ";KeepaliveInterval=" + std::to_string(kKeepaliveIntervalSeconds);
  return connection;
}

struct OdbcConnection::Handles {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
  ~Handles() {
    if (connected) SQLDisconnect(dbc);
    if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
};

namespace {

// The password given in a connection string, so that a driver's message that quotes it
// can be masked too.
std::string PasswordOf(std::string_view connection) {
  const std::string masked = MaskPassword(connection);
  if (masked == connection) return {};
  // The first difference begins the password.
  std::size_t at = 0;
  while (at < masked.size() && masked[at] == connection[at]) ++at;
  std::size_t end = connection.find(';', at);
  if (end == std::string_view::npos) end = connection.size();
  return std::string(connection.substr(at, end - at));
}

}  // namespace

OdbcConnection::OdbcConnection(const std::string& connection, int timeoutSeconds)
    : handles_(std::make_unique<Handles>()),
      password_(PasswordOf(connection)),
      timeoutSeconds_(timeoutSeconds) {
  const auto fail = [this](SQLSMALLINT type, SQLHANDLE handle, const std::string& what) {
    auto [text, state] = Diagnostics(type, handle);
    throw OdbcError(MaskSecret(what + ": " + text, password_), state);
  };
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handles_->env)))
    throw OdbcError("no ODBC environment (is the driver manager installed?)", "");
  SQLSetEnvAttr(handles_->env, SQL_ATTR_ODBC_VERSION, AttributeValue(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, handles_->env, &handles_->dbc)))
    fail(SQL_HANDLE_ENV, handles_->env, "no ODBC connection handle");
  const auto seconds = static_cast<SQLULEN>(timeoutSeconds);
  SQLSetConnectAttr(handles_->dbc, SQL_ATTR_LOGIN_TIMEOUT, AttributeValue(seconds), 0);
  SQLSetConnectAttr(handles_->dbc, SQL_ATTR_CONNECTION_TIMEOUT, AttributeValue(seconds), 0);
  std::string full = IsConnectionString(connection) ? connection : "DSN=" + connection;
  std::vector<SQLWCHAR> in = Wide(full);
  std::fill(full.begin(), full.end(), '\0');
  std::array<SQLWCHAR, 2048> out{};
  SQLSMALLINT outLength = 0;
  const SQLRETURN rc =
      SQLDriverConnectW(handles_->dbc, nullptr, in.data(), SQL_NTS, out.data(),
                        static_cast<SQLSMALLINT>(out.size()), &outLength, SQL_DRIVER_NOPROMPT);
  // Both hold the password: wiped before they go.
  std::fill(in.begin(), in.end(), SQLWCHAR{0});
  std::fill(out.begin(), out.end(), SQLWCHAR{0});
  if (!SQL_SUCCEEDED(rc)) fail(SQL_HANDLE_DBC, handles_->dbc, "cannot connect");
  handles_->connected = true;
}

OdbcConnection::~OdbcConnection() = default;

std::vector<OdbcRow> OdbcConnection::Run(std::string_view sql,
                                         const std::vector<OdbcParam>& params) {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, handles_->dbc, &stmt))) {
    auto [text, state] = Diagnostics(SQL_HANDLE_DBC, handles_->dbc);
    throw OdbcError(MaskSecret(text, password_), state);
  }
  struct Freer {
    SQLHSTMT stmt;
    ~Freer() { SQLFreeHandle(SQL_HANDLE_STMT, stmt); }
  } freer{stmt};
  const auto fail = [this, stmt]() {
    auto [text, state] = Diagnostics(SQL_HANDLE_STMT, stmt);
    throw OdbcError(MaskSecret(text, password_), state);
  };
  SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT,
                 AttributeValue(static_cast<SQLULEN>(timeoutSeconds_)), 0);

  // The bound values live until the statement has run.
  std::vector<std::int64_t> integers(params.size());
  std::vector<std::vector<SQLWCHAR>> texts(params.size());
  std::vector<SQLLEN> lengths(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    const auto number = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN rc = SQL_SUCCESS;
    if (const auto* integer = std::get_if<std::int64_t>(&params[i])) {
      integers[i] = *integer;
      lengths[i] = 0;
      rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                            &integers[i], 0, &lengths[i]);
    } else if (const auto* text = std::get_if<std::string>(&params[i])) {
      texts[i] = Wide(*text);
      const std::size_t units = texts[i].size() - 1;  // without the ending zero
      lengths[i] = static_cast<SQLLEN>(units * sizeof(SQLWCHAR));
      rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                            std::max<SQLULEN>(units, 1), 0, texts[i].data(), lengths[i],
                            &lengths[i]);
    } else {
      lengths[i] = SQL_NULL_DATA;
      rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, nullptr,
                            0, &lengths[i]);
    }
    if (!SQL_SUCCEEDED(rc)) fail();
  }
  std::vector<SQLWCHAR> statement = Wide(sql);
  const SQLRETURN rc = SQLExecDirectW(stmt, statement.data(), SQL_NTS);
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) fail();
  SQLLEN changed = 0;
  rowsChanged_ = SQL_SUCCEEDED(SQLRowCount(stmt, &changed)) ? changed : 0;

  std::vector<OdbcRow> rows;
  SQLSMALLINT columns = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(stmt, &columns)) || columns == 0) return rows;
  for (;;) {
    const SQLRETURN fetched = SQLFetch(stmt);
    if (fetched == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(fetched)) fail();
    OdbcRow row;
    for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columns); ++column) {
      // Gathered whole before it is turned into UTF-8: a piece may end inside a
      // surrogate pair.
      std::u16string value;
      bool isNull = false;
      std::array<SQLWCHAR, 256> chunk{};
      for (;;) {
        SQLLEN indicator = 0;
        chunk.fill(0);
        const SQLRETURN got =
            SQLGetData(stmt, column, SQL_C_WCHAR, chunk.data(),
                       static_cast<SQLLEN>(chunk.size() * sizeof(SQLWCHAR)), &indicator);
        if (got == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(got)) fail();
        if (indicator == SQL_NULL_DATA) {
          isNull = true;
          break;
        }
        for (std::size_t i = 0; i < chunk.size() && chunk[i] != 0; ++i)
          value += static_cast<char16_t>(chunk[i]);
        if (got == SQL_SUCCESS) break;  // the last piece
      }
      row.push_back(isNull ? std::nullopt : std::optional<std::string>(Utf16ToUtf8(value)));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void OdbcConnection::Begin() {
  const SQLRETURN rc =
      SQLSetConnectAttr(handles_->dbc, SQL_ATTR_AUTOCOMMIT, AttributeValue(SQL_AUTOCOMMIT_OFF), 0);
  if (!SQL_SUCCEEDED(rc)) {
    auto [text, state] = Diagnostics(SQL_HANDLE_DBC, handles_->dbc);
    throw OdbcError(MaskSecret(text, password_), state);
  }
}

void OdbcConnection::Commit() {
  const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, handles_->dbc, SQL_COMMIT);
  if (!SQL_SUCCEEDED(rc)) {
    auto [text, state] = Diagnostics(SQL_HANDLE_DBC, handles_->dbc);
    Rollback();
    throw OdbcError(MaskSecret(text, password_), state);
  }
  SQLSetConnectAttr(handles_->dbc, SQL_ATTR_AUTOCOMMIT, AttributeValue(SQL_AUTOCOMMIT_ON), 0);
}

void OdbcConnection::Rollback() noexcept {
  SQLEndTran(SQL_HANDLE_DBC, handles_->dbc, SQL_ROLLBACK);
  SQLSetConnectAttr(handles_->dbc, SQL_ATTR_AUTOCOMMIT, AttributeValue(SQL_AUTOCOMMIT_ON), 0);
}

}  // namespace kb::line
