#pragma once
// The journal line of a typical card, as the benchmarks that write journal lines and
// outbox attempts use it.

#include "store/Journal.h"

namespace kb::bench {

inline store::JournalEntry TypicalEntry() {
  store::JournalEntry entry;
  entry.time = {2026, 12, 14, 10, 20, 15};
  entry.utcOffsetMinutes = 60;
  entry.action = "program";
  entry.result = "ok";
  entry.verify = "match";
  entry.ser0 = "1239";
  entry.ser1 = "0042";
  entry.config = "12A0";
  entry.key1Method = "Secure Decrypted";
  entry.key2Method = "Normal";
  entry.key1Check = "1FD0";
  entry.key2Check = "4DF7";
  entry.workfile = "Newfile";
  entry.port = "COM2";
  return entry;
}

}  // namespace kb::bench
