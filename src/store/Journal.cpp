#include "store/Journal.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "store/CsvField.h"
#include "store/FileCalls.h"
#include "store/KeptFile.h"

namespace kb::store {

namespace fs = std::filesystem;
using namespace file_calls;

namespace {

// What the start of an existing file calls for before the next line.
enum class FileStart {
  Empty,      // a new file: the header first
  HeaderCut,  // a prefix of the header and nothing more: the rest of the header first
  Header,     // the whole header, then lines
  NotHeader,  // the first line is something else: the file is kept aside
};

// Reads up to `size` bytes from the start of the file.
std::string ReadStart(int fd, std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  if (SeekTo(fd, 0, SEEK_SET) != 0) return {};
  while (got < size) {
    const long n = ReadSome(fd, bytes.data() + got, size - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

FileStart InspectStart(int fd, long long size) {
  if (size == 0) return FileStart::Empty;
  const std::string start = ReadStart(fd, kJournalHeader.size());
  if (static_cast<long long>(start.size()) < size && start.size() < kJournalHeader.size())
    return FileStart::NotHeader;  // could not be read: take no chances with it
  if (start == kJournalHeader) return FileStart::Header;
  if (size < static_cast<long long>(kJournalHeader.size()) && kJournalHeader.starts_with(start))
    return FileStart::HeaderCut;
  return FileStart::NotHeader;
}

// Whether the file's last line, from its last LF on, holds an odd number of quotes: it
// was cut inside a quoted field. No field the journal writes holds an LF, so every line
// begins after one; the file is read backwards only as far as that LF.
bool EndsInsideQuotes(int fd, long long size) {
  constexpr long long kBlock = 4096;
  bool inside = false;
  for (long long end = size; end > 0;) {
    const long long start = end > kBlock ? end - kBlock : 0;
    std::string block(static_cast<std::size_t>(end - start), '\0');
    if (SeekTo(fd, start, SEEK_SET) != start ||
        ReadSome(fd, block.data(), block.size()) != static_cast<long>(block.size()))
      return inside;
    const std::size_t newline = block.rfind('\n');
    const std::size_t from = newline == std::string::npos ? 0 : newline + 1;
    if (std::count(block.begin() + static_cast<std::ptrdiff_t>(from), block.end(), '"') % 2 == 1)
      inside = !inside;
    if (newline != std::string::npos) break;
    end = start;
  }
  return inside;
}

// What closes a line left torn at the end of the file: nothing after a whole line; a
// quote and CR LF after a line cut inside a quoted field, which would otherwise take
// every later line of the file into that field; LF after a line that has its CR
// already; else CR LF.
std::string_view TornLineEnd(int fd, long long size) {
  char last = '\n';
  if (SeekTo(fd, size - 1, SEEK_SET) != size - 1 || ReadSome(fd, &last, 1) != 1) return "\r\n";
  if (last == '\n') return "";
  if (EndsInsideQuotes(fd, size)) return "\"\r\n";
  if (last == '\r') return "\n";
  return "\r\n";
}

// Opens the journal and works out what must come before the line. A file whose first
// line is not the header is kept aside (`keptAs`) and a new one opened in its place.
int OpenJournal(const fs::path& path, std::string& before, fs::path& keptAs,
                std::error_code& error) {
  int fd = OpenForAppending(path, error);
  if (fd < 0) return -1;
  long long size = SeekTo(fd, 0, SEEK_END);
  FileStart start = InspectStart(fd, size);
  if (start == FileStart::NotHeader) {
    CloseFile(fd);
    keptAs = KeepFileAside(path, ".damaged");
    if (keptAs.empty()) {
      error = std::make_error_code(std::errc::file_exists);
      return -1;
    }
    fd = OpenForAppending(path, error);
    if (fd < 0) return -1;
    size = SeekTo(fd, 0, SEEK_END);
    start = InspectStart(fd, size);
  }
  switch (start) {
    case FileStart::Empty: before = kJournalHeader; break;
    case FileStart::HeaderCut:
      before = kJournalHeader.substr(static_cast<std::size_t>(size));
      break;
    case FileStart::Header: before = TornLineEnd(fd, size); break;
    case FileStart::NotHeader:  // made anew by another program meanwhile: leave it be
      CloseFile(fd);
      error = std::make_error_code(std::errc::file_exists);
      return -1;
  }
  return fd;
}

// The outcome of one append: `written` whether the line's bytes are in the file (a
// failed flush leaves them there), `error` the first failure.
struct AppendOutcome {
  bool written = false;
  std::error_code error;
  fs::path keptAs;
};

AppendOutcome Append(const fs::path& path, std::string_view line, const WriteStepHook& hook) {
  AppendOutcome outcome;
  std::string bytes;
  const int fd = OpenJournal(path, bytes, outcome.keptAs, outcome.error);
  if (fd < 0) return outcome;
  const bool isNew = bytes == kJournalHeader;
  bytes += line;

  std::error_code& error = outcome.error;
  error = InjectedFailure(hook, WriteStep::WriteBytes, path);
  if (!error) error = WriteAll(fd, bytes);
  outcome.written = !error;
  if (!error) error = InjectedFailure(hook, WriteStep::Flush, path);
  if (!error && SyncFile(fd) != 0) error = LastError();
  if (CloseFile(fd) != 0 && !error) error = LastError();
  if (outcome.written && isNew) SyncDirectory(path.parent_path());
  return outcome;
}

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

}  // namespace

std::string JournalFileName(const controls::LocalDateTime& time) {
  char name[32];
  std::snprintf(name, sizeof name, "Journal-%04d-%02d.csv", time.year % 10000, time.month % 100);
  return name;
}

std::string IsoLocalTime(const controls::LocalDateTime& time, int utcOffsetMinutes) {
  char text[40];
  const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
  std::snprintf(text, sizeof text, "%04d-%s-%sT%s:%s:%s%c%s:%s", time.year % 10000,
                TwoDigits(time.month).c_str(), TwoDigits(time.day).c_str(),
                TwoDigits(time.hour).c_str(), TwoDigits(time.minute).c_str(),
                TwoDigits(time.second).c_str(), utcOffsetMinutes < 0 ? '-' : '+',
                TwoDigits(offset / 60).c_str(), TwoDigits(offset % 60).c_str());
  return text;
}

JournalEntry JournalEntryFromColumns(std::span<const std::string> columns) {
  JournalEntry entry;
  std::string* const fields[] = {&entry.action,     &entry.result,     &entry.verify,
                                 &entry.ser0,       &entry.ser1,       &entry.config,
                                 &entry.key1Method, &entry.key2Method, &entry.key1Check,
                                 &entry.key2Check,  &entry.workfile,   &entry.port};
  for (std::size_t i = 0; i < std::size(fields) && i < columns.size(); ++i) *fields[i] = columns[i];
  return entry;
}

std::string FormatJournalLine(const JournalEntry& entry) {
  const std::string time = IsoLocalTime(entry.time, entry.utcOffsetMinutes);
  std::string line;
  bool first = true;
  for (const std::string_view field :
       {std::string_view(time), std::string_view(entry.action), std::string_view(entry.result),
        std::string_view(entry.verify), std::string_view(entry.ser0), std::string_view(entry.ser1),
        std::string_view(entry.config), std::string_view(entry.key1Method),
        std::string_view(entry.key2Method), std::string_view(entry.key1Check),
        std::string_view(entry.key2Check), std::string_view(entry.workfile),
        std::string_view(entry.port)}) {
    if (!first) line += ',';
    first = false;
    line += CsvField(field);
  }
  line += "\r\n";
  return line;
}

JournalAppend AppendJournalLine(const fs::path& dir, const std::string& fileName,
                                std::string_view line, const WriteStepHook& hook) {
  const fs::path path = dir / fileName;
  const AppendOutcome outcome = Append(path, line, hook);
  JournalAppend result;
  result.damagedKeptAs = outcome.keptAs;
  if (outcome.error) {
    std::string reason = outcome.error.message();
    if (outcome.error == std::errc::file_exists)
      reason = "its first line is not the header and it could not be kept aside";
    result.written.error = WriteErrorText(path, reason);
  }
  result.reachedFile = outcome.written;
  return result;
}

JournalAppend JournalWriter::Append(const fs::path& dir, const JournalEntry& entry,
                                    const WriteStepHook& hook) {
  kept_.push_back({JournalFileName(entry.time), FormatJournalLine(entry)});
  return WriteKept(dir, hook);
}

void JournalWriter::Keep(const JournalEntry& entry) {
  kept_.push_back({JournalFileName(entry.time), FormatJournalLine(entry)});
}

JournalAppend JournalWriter::WriteKept(const fs::path& dir, const WriteStepHook& hook) {
  JournalAppend result;
  result.reachedFile = true;
  while (!kept_.empty()) {
    const JournalAppend line =
        AppendJournalLine(dir, kept_.front().fileName, kept_.front().text, hook);
    if (result.damagedKeptAs.empty()) result.damagedKeptAs = line.damagedKeptAs;
    // A line whose bytes are in the file is not written again, even when its flush
    // failed: the failure is still reported.
    if (line.reachedFile) kept_.pop_front();
    if (!line.written.Ok()) {
      result.written = line.written;
      result.reachedFile = line.reachedFile;
      break;
    }
  }
  return result;
}

}  // namespace kb::store
