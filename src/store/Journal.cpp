#include "store/Journal.h"

#include <cstdio>
#include <system_error>

#include "store/CsvField.h"
#include "store/FileCalls.h"

namespace kb::store {

namespace fs = std::filesystem;
using namespace file_calls;

namespace {

// Whether the file of `size` bytes ends inside a line (a write torn by a crash).
bool EndsInsideLine(int fd, long long size) {
  if (size <= 0) return false;
  char last = '\n';
  if (SeekTo(fd, size - 1, SEEK_SET) != size - 1 || ReadSome(fd, &last, 1) != 1) return false;
  return last != '\n';
}

std::error_code Append(const fs::path& path, const std::string& line, const WriteStepHook& hook) {
  const int fd = OpenForAppending(path);
  if (fd < 0) return LastError();
  const long long size = SeekTo(fd, 0, SEEK_END);
  std::string bytes;
  if (size == 0) bytes = kJournalHeader;
  if (EndsInsideLine(fd, size)) bytes = "\r\n";
  bytes += line;

  std::error_code error = InjectedFailure(hook, WriteStep::WriteBytes, path);
  if (!error) error = WriteAll(fd, bytes);
  if (!error) error = InjectedFailure(hook, WriteStep::Flush, path);
  if (!error && SyncFile(fd) != 0) error = LastError();
  if (CloseFile(fd) != 0 && !error) error = LastError();
  if (!error && size == 0) SyncDirectory(path.parent_path());
  return error;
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

WriteResult AppendJournalEntry(const fs::path& dir, const JournalEntry& entry,
                               const WriteStepHook& hook) {
  const fs::path path = dir / JournalFileName(entry.time);
  const std::error_code error = Append(path, FormatJournalLine(entry), hook);
  if (!error) return {};
  return {WriteErrorText(path, error.message())};
}

}  // namespace kb::store
