#include "store/JournalRecovery.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <set>
#include <system_error>
#include <vector>

#include "card/WordText.h"
#include "store/CsvField.h"
#include "store/CsvRecords.h"
#include "store/DiskName.h"
#include "store/FileCalls.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;
using namespace file_calls;

constexpr std::size_t kColumns = 13;
constexpr std::size_t kWorkfileColumn = 11;
constexpr std::size_t kBlock = std::size_t{64} * 1024;

bool IsJournalName(const std::string& name) {
  // "Journal-YYYY-MM.csv"
  if (name.size() != 19 || !name.starts_with("Journal-") || !name.ends_with(".csv")) return false;
  for (const std::size_t i : {8U, 9U, 10U, 11U, 13U, 14U})
    if (name[i] < '0' || name[i] > '9') return false;
  return name[12] == '-';
}

std::vector<std::string> NewestJournals(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    // As text that never throws, whatever other files the folder holds.
    std::string name = DiskNameText(it->path());
    if (IsJournalName(name)) names.push_back(std::move(name));
  }
  std::sort(names.rbegin(), names.rend());
  if (names.size() > kJournalsSearched) names.resize(kJournalsSearched);
  return names;
}

// Calls `visit` with each line of the file, last line first, without its line end,
// until `visit` returns true. Reads the file backwards a block at a time.
void VisitLinesBackwards(const fs::path& path, const std::function<bool(std::string_view)>& visit) {
  std::error_code error;
  const int fd = OpenForReading(path, error);
  if (fd < 0) return;
  long long end = SeekTo(fd, 0, SEEK_END);
  std::string tail;  // the start of the last line not yet visited, up to the block read
  bool done = false;
  while (!done && end > 0) {
    constexpr auto kBlockSize = static_cast<long long>(kBlock);
    const long long start = end > kBlockSize ? end - kBlockSize : 0;
    std::string block(static_cast<std::size_t>(end - start), '\0');
    if (SeekTo(fd, start, SEEK_SET) != start ||
        ReadSome(fd, block.data(), block.size()) != static_cast<long>(block.size()))
      break;
    tail.insert(0, block);
    end = start;
    // Every line wholly inside `tail` that has its line start in view.
    for (std::size_t lineEnd = tail.size(); !done;) {
      const std::size_t newline = lineEnd == 0 ? std::string::npos : tail.rfind('\n', lineEnd - 1);
      if (newline == std::string::npos) {
        tail.resize(lineEnd);
        break;
      }
      std::string_view line(tail.data() + newline + 1, lineEnd - newline - 1);
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (!line.empty()) done = visit(line);
      lineEnd = newline;
    }
  }
  if (!done && end == 0 && !tail.empty()) {
    std::string_view line(tail);
    if (line.ends_with('\r')) line.remove_suffix(1);
    visit(line);
  }
  CloseFile(fd);
}

JournalEntry EntryOf(const CsvRecord& record) {
  return JournalEntryFromColumns(std::span(record).subspan(1));
}

}  // namespace

bool ResultMayLeaveSerialOnCard(std::string_view result) {
  for (const std::string_view known : {"ok", "started", "interrupted", "abandoned"})
    if (result.starts_with(known)) return true;
  int code = 0;
  const auto [end, error] = std::from_chars(result.data(), result.data() + result.size(), code);
  if (error != std::errc() || end == result.data() ||
      (end != result.data() + result.size() && *end != ' '))
    return false;  // a refusal's text, or the programmer's "I"
  return code != 12 && code != 19 && (code < 128 || code > 149);
}

std::vector<std::pair<std::uint16_t, std::uint16_t>> SerialsCardsMayHold(
    const fs::path& dir, std::string_view workfile) {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> unknown;
  const auto written = ParseCsvRecord(CsvField(workfile));
  if (!written || written->size() != 1) return unknown;
  std::set<std::pair<std::uint16_t, std::uint16_t>> seen;  // their last line was visited
  for (const std::string& name : NewestJournals(dir))
    VisitLinesBackwards(dir / name, [&](std::string_view line) {
      const auto record = ParseCsvRecord(line);
      if (!record || record->size() != kColumns || (*record)[kWorkfileColumn] != written->front())
        return false;
      const std::string& action = (*record)[1];
      const std::string& result = (*record)[2];
      const bool deleted = action == "delete" && result == "ok";
      if (action != "program" && action != "modify" && !deleted) return false;
      const std::pair<std::uint16_t, std::uint16_t> serial{card::ParseWordText((*record)[4]),
                                                           card::ParseWordText((*record)[5])};
      if (seen.contains(serial)) return false;
      // A refusal or a failure the programmer reported wrote nothing: what came before
      // it still decides.
      if (!deleted && !ResultMayLeaveSerialOnCard(result)) return false;
      seen.insert(serial);
      if (!deleted) unknown.push_back(serial);
      return false;
    });
  return unknown;
}

std::size_t TrailingJournalLines(const fs::path& dir, const std::string& fileName,
                                 const std::string& line, std::size_t atMost) {
  std::size_t count = 0;
  VisitLinesBackwards(dir / fileName, [&](std::string_view visited) {
    if (count >= atMost || std::string(visited) + "\r\n" != line) return true;
    ++count;
    return false;
  });
  return count;
}

std::optional<UnfinishedAttempt> FindUnfinishedAttempt(const fs::path& dir,
                                                       std::string_view workfile) {
  // The workfile column as the journal holds it once read back.
  const auto written = ParseCsvRecord(CsvField(workfile));
  if (!written || written->size() != 1) return std::nullopt;
  for (const std::string& name : NewestJournals(dir)) {
    std::optional<CsvRecord> last;
    VisitLinesBackwards(dir / name, [&](std::string_view line) {
      auto record = ParseCsvRecord(line);
      if (!record || record->size() != kColumns || (*record)[0] == "time") return false;
      if ((*record)[kWorkfileColumn] != written->front()) return false;
      last = std::move(record);
      return true;
    });
    if (!last) continue;
    const bool closed = (*last)[2] == kResultInterrupted;
    if ((*last)[2] != kResultStarted && !closed) return std::nullopt;
    return UnfinishedAttempt{name, (*last)[0], EntryOf(*last), closed};
  }
  return std::nullopt;
}

}  // namespace kb::store
