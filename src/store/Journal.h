#pragma once
// The journal: one CSV line for every card action and key store attempt, in
// "Journal-YYYY-MM.csv" in the working directory (the month of the attempt).
//
// Format: RFC 4180 (fields separated by commas, a field holding a comma, a quote,
// CR or LF enclosed in quotes with its quotes doubled, every line ended by CR LF),
// UTF-8, and a header line naming the columns when the file is new. Columns, in
// order: time, action, result, verify, ser0, ser1, config, key1_method,
// key2_method, key1_check, key2_check, workfile, port.
//
// A card action is journalled twice: a line with the result "started" just before the
// card is sent its data, and a line with its outcome once that is known. A started line
// that no outcome follows (for the same workfile, which one program at a time holds) is
// an action the program did not live to finish; the next start reports it and adds a
// line with the result "interrupted" (JournalRecovery.h).
//
// Appending: the file is opened for appending only, the line (with the header when
// the file was empty) is written with one call and flushed to the disk before the
// call returns. Lines already in the file are never rewritten or removed. A line
// left torn by a crash is closed before the next one: with a quote and CR LF when it was
// cut inside a quoted field (a workfile name with a comma), with LF when it ends in its
// CR already, else with CR LF, so that it cannot swallow the next line and no bare CR is
// left. A file whose first line is not the whole header (a crash inside the header of
// a new file) is kept aside as "Journal-YYYY-MM.csv.damaged" and a new file is begun,
// so that every file's first line names its columns. The journal never holds a key:
// only its check value (KeyCheck.h).

#include <deque>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "controls/Clock.h"
#include "store/AtomicFile.h"

namespace kb::store {

struct JournalEntry {
  controls::LocalDateTime time;
  int utcOffsetMinutes = 0;
  std::string action;  // "program", "modify", "delete", "store keys"
  std::string result;  // "started", "ok", "interrupted", or the error code and status text
  std::string verify;  // "match", "mismatch", or empty when nothing was read back
  std::string ser0;    // four hexadecimal digits as sent, or empty
  std::string ser1;
  std::string config;
  std::string key1Method;  // the method's English item name, or empty
  std::string key2Method;
  std::string key1Check;  // four hexadecimal digits, or empty
  std::string key2Check;
  std::string workfile;
  std::string port;
};

inline constexpr std::string_view kJournalHeader =
    "time,action,result,verify,ser0,ser1,config,key1_method,key2_method,key1_check,"
    "key2_check,workfile,port\r\n";

// The results of the two lines that frame an action besides its outcome.
inline constexpr std::string_view kResultStarted = "started";
inline constexpr std::string_view kResultInterrupted = "interrupted";

// "Journal-2026-12.csv" for a moment in December 2026.
[[nodiscard]] std::string JournalFileName(const controls::LocalDateTime& time);

// ISO 8601 local time with its offset, to the second: "2026-12-14T10:20:15+01:00".
[[nodiscard]] std::string IsoLocalTime(const controls::LocalDateTime& time, int utcOffsetMinutes);

// The entry's line, with its CR LF.
// The entry of a journal line's columns after its time, from `action` to `port` in the
// journal's order; columns not given stay empty. The time is not set.
[[nodiscard]] JournalEntry JournalEntryFromColumns(std::span<const std::string> columns);

[[nodiscard]] std::string FormatJournalLine(const JournalEntry& entry);

// What one append did: whether the line reached the disk and, when the file's first
// line was not the header, where the damaged file was kept (empty otherwise).
struct JournalAppend {
  WriteResult written;
  // The line's bytes are in the file, though `written` may report that its flush to the
  // disk failed.
  bool reachedFile = false;
  std::filesystem::path damagedKeptAs;
};

// Appends one formatted line to the file `fileName` in `dir` as described above. `hook`
// is consulted before the write (WriteStep::WriteBytes) and the flush
// (WriteStep::Flush), as for every other file the program writes. On failure the text
// names the file and the reason; nothing of the line may have reached the file, or all
// of it without the flush.
[[nodiscard]] JournalAppend AppendJournalLine(const std::filesystem::path& dir,
                                              const std::string& fileName, std::string_view line,
                                              const WriteStepHook& hook = {});

// The journal as the program writes it: lines that could not be written (a full disk, a
// folder made read-only) are kept in memory, in order, and written before any later
// line, at the next append or when asked (WriteKept). Nothing is dropped.
class JournalWriter {
 public:
  // Appends the entry to its month's file in `dir`, after the lines kept from before.
  // When a line cannot be written it is kept with every line after it; the result then
  // holds the first failure.
  JournalAppend Append(const std::filesystem::path& dir, const JournalEntry& entry,
                       const WriteStepHook& hook = {});
  // Writes the kept lines, oldest first, stopping at the first that fails. A line whose
  // bytes reached the file is not kept, even when its flush failed: writing it again
  // would write it twice.
  JournalAppend WriteKept(const std::filesystem::path& dir, const WriteStepHook& hook = {});
  // Keeps the entry in memory with the others, to be written at the next append or
  // WriteKept, without touching the file now.
  void Keep(const JournalEntry& entry);
  // How many lines are only in memory.
  [[nodiscard]] int Kept() const { return static_cast<int>(kept_.size()); }

 private:
  struct Line {
    std::string fileName;
    std::string text;
  };
  std::deque<Line> kept_;
};

}  // namespace kb::store
