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
// Appending: the file is opened for appending only, the line (with the header when
// the file was empty) is written with one call and flushed to the disk before the
// call returns. Lines already in the file are never rewritten or removed. A line
// left torn by a crash is closed with CR LF before the next one, so that it cannot
// swallow it. The journal never holds a key: only its check value (KeyCheck.h).

#include <filesystem>
#include <string>

#include "controls/Clock.h"
#include "store/AtomicFile.h"

namespace kb::store {

struct JournalEntry {
  controls::LocalDateTime time;
  int utcOffsetMinutes = 0;
  std::string action;  // "program", "modify", "delete", "store keys"
  std::string result;  // "ok", or the error code and status text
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

// "Journal-2026-12.csv" for a moment in December 2026.
[[nodiscard]] std::string JournalFileName(const controls::LocalDateTime& time);

// ISO 8601 local time with its offset, to the second: "2026-12-14T10:20:15+01:00".
[[nodiscard]] std::string IsoLocalTime(const controls::LocalDateTime& time, int utcOffsetMinutes);

// The entry's line, with its CR LF.
[[nodiscard]] std::string FormatJournalLine(const JournalEntry& entry);

// Appends the entry to its month's file in `dir` as described above. `hook` is
// consulted before the write (WriteStep::WriteBytes) and the flush
// (WriteStep::Flush), as for every other file the program writes. On failure the
// text names the file and the reason; nothing of the line may have reached the
// file, or all of it without the flush.
[[nodiscard]] WriteResult AppendJournalEntry(const std::filesystem::path& dir,
                                             const JournalEntry& entry,
                                             const WriteStepHook& hook = {});

}  // namespace kb::store
