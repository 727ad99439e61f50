#include "line/posix/PostgresServer.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace kb::testing {
namespace {

// The newest installed server's programs (Debian keeps them per version).
fs::path ServerPrograms() {
  std::error_code error;
  fs::path best;
  // With the error code given, a folder that does not exist yields an empty loop instead of an
  // exception, and the empty result becomes the constructor's "no PostgreSQL server".
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
    const fs::path bin = entry.path() / "bin";
    if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") &&
        (best.empty() || entry.path().filename() > best.parent_path().filename()))
      best = bin;
  }
  return best;
}

fs::path OdbcDriver() {
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so",
                           "/usr/lib/aarch64-linux-gnu/odbc/psqlodbcw.so",
                           "/usr/lib/odbc/psqlodbcw.so", "/usr/local/lib/psqlodbcw.so"})
    if (fs::exists(path)) return path;
  return {};
}

// Makes one shell word of the text. A quote inside closes the string, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'. Text that already holds quoted parts can therefore be
// quoted once more, as AsServerUser does.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Returns what the command printed, or nothing if it could not be started. The exit status is
// dropped, which is why Query adds 2>&1: psql's error text then shows up in the compared result.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    out.append(buffer.data(), n);
  pclose(pipe);
  return out;
}

// The driver registered once for the whole test process, in a folder of its own that
// lasts until the process ends: unixODBC keeps what it read of odbcinst.ini between
// connections, so a registration that went with one server's folder would leave the
// next server's connections looking for a file that is gone.
class OdbcRegistration {
 public:
  explicit OdbcRegistration(const fs::path& driver) {
    std::string pattern = (fs::temp_directory_path() / "keyburn-odbc-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in a zero
    // byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) return;
    dir_ = name.data();
    // The section name must stay the same as the Driver={...} in Connection. Both streams are
    // temporaries, closed at the end of their statements, so the files are complete before the
    // variables point to them.
    std::ofstream(dir_ / "odbcinst.ini")
        << "[PostgreSQL Unicode]\nDriver=" << driver.string() << "\n";
    std::ofstream(dir_ / "odbc.ini") << "";
    setenv("ODBCSYSINI", dir_.c_str(), 1);
    setenv("ODBCINI", (dir_ / "odbc.ini").c_str(), 1);
  }
  ~OdbcRegistration() {
    std::error_code error;
    if (!dir_.empty()) fs::remove_all(dir_, error);
  }
  OdbcRegistration(const OdbcRegistration&) = delete;
  OdbcRegistration& operator=(const OdbcRegistration&) = delete;
  [[nodiscard]] bool Done() const { return !dir_.empty(); }

 private:
  fs::path dir_;
};

bool RegisterDriverOnce(const fs::path& driver) {
  // Built on the first call only: later calls ignore their driver argument and get the first
  // outcome, even a failed one.
  static const OdbcRegistration registration(driver);
  return registration.Done();
}

}  // namespace

bool PostgresServer::SkipAllowed() {
  const char* skip = std::getenv("KEYBURN_SKIP_REGISTRY");
  return skip != nullptr && std::string(skip) == "1";
}

std::string PostgresServer::AsServerUser(const std::string& command) const {
  if (geteuid() != 0) return command;
  // The whole command becomes one argument of sh -c, so its redirections are also opened by
  // nobody, who owns the folder the logs go to.
  return "runuser -u nobody -- sh -c " + Quoted(command);
}

PostgresServer::PostgresServer(bool durable) : durable_(durable) {
  bin_ = ServerPrograms();
  const fs::path driver = OdbcDriver();
  if (bin_.empty())
    missing_ = "no PostgreSQL server (Debian package postgresql)";
  else if (driver.empty())
    missing_ = "no psqlODBC driver (Debian package odbc-postgresql)";
  if (!missing_.empty()) return;

  std::string pattern = (fs::temp_directory_path() / "keyburn-pg-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) {
    missing_ = "cannot make a folder for the server";
    return;
  }
  dir_ = name.data();
  if (geteuid() == 0) {
    // The server refuses to run as root: its folder belongs to nobody.
    if (std::system(("chown nobody:nogroup " + Quoted(dir_.string())).c_str()) != 0) {
      missing_ = "cannot give the server's folder to nobody";
      return;
    }
  }
  if (!RegisterDriverOnce(driver)) {
    missing_ = "cannot make a folder for the ODBC driver's registration";
    return;
  }

  const std::string init = (bin_ / "initdb").string() + " -D " + Quoted((dir_ / "data").string()) +
                           " -A trust -U keyburn -E UTF8 --locale=C --no-sync >" +
                           Quoted((dir_ / "initdb.log").string()) + " 2>&1";
  if (std::system(AsServerUser(init).c_str()) != 0) {
    missing_ = "initdb failed: see " + (dir_ / "initdb.log").string();
    return;
  }
  if (!Start()) missing_ = "the server did not start: see " + (dir_ / "server.log").string();
}

PostgresServer::~PostgresServer() {
  Resume();
  Stop();
  std::error_code error;
  if (!dir_.empty()) fs::remove_all(dir_, error);
}

bool PostgresServer::Start() {
  if (running_) return true;
  // No TCP port; the socket in the folder; no waiting for the disk (a test's data).
  // Commits stay synchronous: a server stopped at once must keep what it confirmed.
  const std::string options = "-c listen_addresses='' -k " + dir_.string() +
                              (durable_ ? "" : " -c fsync=off -c full_page_writes=off") +
                              " -c max_connections=40";
  // The options contain quotes of their own (listen_addresses='') and must reach pg_ctl as a
  // single -o argument, hence the second quoting. With -w, pg_ctl returns once the server is ready
  // or 60 seconds have passed.
  const std::string start = (bin_ / "pg_ctl").string() + " -D " + Quoted((dir_ / "data").string()) +
                            " -w -t 60 -l " + Quoted((dir_ / "server.log").string()) + " -o " +
                            Quoted(options) + " start >/dev/null 2>&1";
  running_ = std::system(AsServerUser(start).c_str()) == 0;
  return running_;
}

bool PostgresServer::Stop() {
  if (!running_) return true;
  // Immediate mode skips the orderly shutdown, so the next Start recovers from the write-ahead
  // log.
  const std::string stop = (bin_ / "pg_ctl").string() + " -D " + Quoted((dir_ / "data").string()) +
                           " -m immediate -w stop >/dev/null 2>&1";
  // If pg_ctl fails, running_ stays true and the destructor tries again.
  running_ = std::system(AsServerUser(stop).c_str()) != 0;
  return !running_;
}

bool PostgresServer::Pause() {
  // The postmaster's pid is the first line of postmaster.pid; its children are the
  // backends (one per connection) and the server's own workers.
  std::ifstream pidFile(dir_ / "data" / "postmaster.pid");
  int postmaster = 0;
  if (!running_ || !(pidFile >> postmaster) || postmaster <= 0) return false;
  std::vector<int> processes{postmaster};
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (command) state ppid ...": the command may hold blanks and parentheses.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    int parent = 0;
    if (rest >> state >> parent && parent == postmaster) processes.push_back(std::stoi(name));
  }
  for (const int pid : processes)
    if (::kill(pid, SIGSTOP) == 0) paused_.push_back(pid);
  return !paused_.empty();
}

void PostgresServer::Resume() {
  for (const int pid : paused_) (void)::kill(pid, SIGCONT);
  paused_.clear();
}

std::string PostgresServer::Connection(const std::string& database) const {
  // A server name that starts with a slash is taken as a socket folder, and the port then only
  // selects the socket file in it. The closing semicolon lets callers append further settings,
  // such as a password.
  return "Driver={PostgreSQL Unicode};Servername=" + dir_.string() +
         ";Port=5432;Database=" + database + ";Uid=keyburn;";
}

bool PostgresServer::Psql(const std::string& database, const std::string& sql) const {
  const std::string command = (bin_ / "psql").string() + " -X -q -v ON_ERROR_STOP=1 -h " +
                              Quoted(dir_.string()) + " -U keyburn -d " + Quoted(database) +
                              " -c " + Quoted(sql) + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

std::string PostgresServer::Query(const std::string& database, const std::string& sql) const {
  return Output((bin_ / "psql").string() + " -X -A -t -h " + Quoted(dir_.string()) +
                " -U keyburn -d " + Quoted(database) + " -c " + Quoted(sql) + " 2>&1");
}

bool PostgresServer::CreateDatabase(const std::string& name) const {
  // CREATE DATABASE needs a connection to some existing database; initdb has made "postgres".
  return Psql("postgres", "CREATE DATABASE " + name);
}

}  // namespace kb::testing
