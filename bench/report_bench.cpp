// keyburn --line-report on a local PostgreSQL server of its own (started by the
// benchmark, on a Unix socket): the memory the report takes at 1,000 and at 1,000,000
// attempts in the registry. Each report runs in a child process, written to /dev/null
// through the same path as the command's standard output; the child's resident set is
// read before the report (VmRSS) and at its peak after it (VmHWM), and the growth
// between the two is the report's own (the largest of the runs); client_cpu_ms is the
// child's processor time, the rest of the wall time is the server's and the waiting for
// it. The target: the growth does not grow with the
// registry.
//
// The registry is filled on the server in one statement per table: each attempt a card
// programmed by one of eight stations on one of 730 days; one in ten a failure, one in
// ten started, one in four read back otherwise; and one open reservation per four
// attempts. The report has about one line per two attempts (the mismatches and the
// reservations), and some 11,700 lines of counts per station and day.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Launch.h"
#include "app/StationOptions.h"
#include "line/SerialRegistry.h"
#include "line/posix/PostgresServer.h"
#include "store/WorkfileExport.h"
#include "support/TempDir.h"

namespace {

kb::testing::PostgresServer& Server() {
  static kb::testing::PostgresServer server;
  return server;
}

// A working folder whose Keyburn.ini names the server's registry.
const kb::testing::TempDir& Station() {
  static const kb::testing::TempDir dir;
  static const bool written = [] {
    kb::app::StationOptions options;
    options.registry = Server().Connection();
    return kb::app::WriteStationOptions(kb::app::StationOptionsFile(dir.Path()), options).Ok();
  }();
  (void)written;
  return dir;
}

bool Fill(std::int64_t attempts) {
  kb::line::SerialRegistry schema(Server().Connection(), "Fill");
  if (!schema.Connect()) return false;
  const std::string n = std::to_string(attempts);
  return Server().Psql(
             "postgres",
             "TRUNCATE keyburn_attempts, keyburn_serials;"
             " INSERT INTO keyburn_attempts (station, seq, time, action, result, verify, ser0, "
             "ser1,"
             " config, key1_method, key2_method, key1_check, key2_check, workfile, port)"
             " SELECT 'S' || (i % 8), i,"
             " to_char(timestamp '2024-01-01 08:00' + (i % 730) * interval '1 day'"
             " + (i % 36000) * interval '1 second', 'YYYY-MM-DD\"T\"HH24:MI:SS') || '+01:00',"
             " 'program',"
             " CASE i % 10 WHEN 0 THEN '12 CARD PROGRAM ERROR' WHEN 1 THEN 'started' ELSE 'ok' END,"
             " CASE WHEN i % 4 = 3 THEN 'mismatch' ELSE 'match' END,"
             " lpad(upper(to_hex(i % 65536)), 4, '0'), lpad(upper(to_hex(i / 65536)), 4, '0'),"
             " '12A0', 'Secure Decrypted', 'Normal', '1FD0', '4DF7', 'Newfile', 'COM2'"
             " FROM generate_series(1, " +
                 n +
                 ") AS i;"
                 " INSERT INTO keyburn_serials (ser1, ser0, state, station)"
                 " SELECT i / 65536, i % 65536, 'reserved', 'S' || (i % 8)"
                 " FROM generate_series(0, " +
                 n + " / 4 - 1) AS i") &&
         Server().Psql("postgres", "VACUUM ANALYZE keyburn_attempts, keyburn_serials");
}

// A value in kB from /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line))
    if (line.starts_with(prefix)) return std::stol(line.substr(prefix.size()));
  return -1;
}

struct ChildReport {
  bool ran = false;
  int status = -1;
  long beforeKb = 0;
  long peakKb = 0;
  std::uint64_t bytes = 0;
  double cpuMs = 0;  // the child's own, user and system
  std::string error;
};

// keyburn --line-report in a child process, its standard output /dev/null.
ChildReport ReportInChild() {
  ChildReport answer;
  int channel[2];
  if (pipe(channel) != 0) return answer;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    const long before = StatusKb("VmRSS");
    std::uint64_t bytes = 0;
    const kb::store::ExportOutput out = [&bytes](std::string_view piece) {
      bytes += piece.size();
      return kb::store::WriteToStandardOutput(piece);
    };
    std::ostringstream err;
    const int status =
        kb::app::RunWindowlessCommand(kb::app::ParseCommandLine({"keyburn", "--line-report"}),
                                      Station().Path(), out, err)
            .value_or(-1);
    const long peak = StatusKb("VmHWM");
    const std::string message = std::to_string(status) + " " + std::to_string(before) + " " +
                                std::to_string(peak) + " " + std::to_string(bytes) + " " +
                                err.str();
    if (write(channel[1], message.data(), message.size()) < 0) _exit(2);
    _exit(0);
  }
  close(channel[1]);
  std::string message;
  char buffer[4096];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(n));
  close(channel[0]);
  int waited = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &waited, 0, &usage) != child || !WIFEXITED(waited) ||
      WEXITSTATUS(waited) != 0)
    return answer;
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  answer.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  std::istringstream fields(message);
  fields >> answer.status >> answer.beforeKb >> answer.peakKb >> answer.bytes;
  std::getline(fields, answer.error);
  answer.ran = true;
  return answer;
}

void BM_LineReportMemory(benchmark::State& state) {
  if (!Server().Missing().empty()) return state.SkipWithError(Server().Missing().c_str());
  if (!Fill(state.range(0))) return state.SkipWithError("the registry cannot be filled");
  long growthKb = 0;
  double cpuMs = 0;
  ChildReport last;
  for (auto _ : state) {
    last = ReportInChild();
    if (!last.ran || last.status != 0) {
      state.SkipWithError(("the report failed:" + last.error).c_str());
      return;
    }
    growthKb = std::max(growthKb, last.peakKb - last.beforeKb);
    cpuMs += last.cpuMs;
  }
  state.counters["rss_growth_MiB"] = static_cast<double>(growthKb) / 1024.0;
  state.counters["peak_rss_MiB"] = static_cast<double>(last.peakKb) / 1024.0;
  state.counters["client_cpu_ms"] =
      cpuMs / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["report_MiB"] = static_cast<double>(last.bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LineReportMemory)
    ->Arg(1000)
    ->Arg(1000000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
