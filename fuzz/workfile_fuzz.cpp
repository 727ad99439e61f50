// The workfile reader on arbitrary file bytes.
//
// Properties:
//  - bytes too short for the end line are refused and leave the table exactly as it was;
//  - a table that was read holds 0..50 cards, none with SER_0 FFFF, its current position
//    is 1 with cards and 0 without, and the slot after the cards is the end marker unless
//    the table is full;
//  - the table serialises to (cards + 1) x 46 + 2 bytes, which read back to the same table
//    and serialise to the same bytes again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "card/CardImage.h"
#include "store/Workfile.h"
#include "store/WorkfileFiles.h"

namespace {

using kb::store::Workfile;

bool SameTable(const Workfile& a, const Workfile& b) {
  if (a.CardCount != b.CardCount || a.CurrentPosition != b.CurrentPosition) return false;
  for (int p = 1; p <= kb::store::kWorkfileSlots; ++p) {
    if (a.Slot(p) != b.Slot(p)) return false;
  }
  return true;
}

// A table that differs from anything ParseWorkfile makes, to see that a refusal
// touches nothing.
Workfile MarkedTable() {
  Workfile table;
  for (int p = 1; p <= kb::store::kWorkfileSlots; ++p) table.Slot(p).fill(0x5A5A);
  table.CardCount = 17;
  table.CurrentPosition = 9;
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  constexpr int kSer0 = kb::card::word::Ser0;

  Workfile table = MarkedTable();
  if (!kb::store::ParseWorkfile(bytes, table)) {
    FUZZ_CHECK(SameTable(table, MarkedTable()));
    return 0;
  }

  FUZZ_CHECK(table.CardCount >= 0 && table.CardCount <= kb::store::kMaxCards);
  FUZZ_CHECK(table.CurrentPosition == (table.CardCount > 0 ? 1 : 0));
  for (int p = 1; p <= table.CardCount; ++p)
    FUZZ_CHECK(table.Slot(p)[kSer0] != kb::store::kEndSerial);
  FUZZ_CHECK(table.CardCount == kb::store::kMaxCards ||
             table.Slot(table.CardCount + 1)[kSer0] == kb::store::kEndSerial);

  const std::string saved = kb::store::SerializeWorkfile(table);
  // Only a file read whole is accepted: it is exactly what a save writes, except that
  // the file may end after the empty last line's CR LF is dropped, or right after the
  // end line (both carry nothing).
  FUZZ_CHECK(saved == bytes || saved == std::string(bytes) + "\r\n" ||
             saved == std::string(bytes) + "\r\n\r\n");
  FUZZ_CHECK(saved.size() == static_cast<std::size_t>(table.CardCount + 1) * 46 + 2);
  Workfile reread = MarkedTable();
  FUZZ_CHECK(kb::store::ParseWorkfile(saved, reread));
  FUZZ_CHECK(SameTable(reread, table));
  FUZZ_CHECK(kb::store::SerializeWorkfile(reread) == saved);
  return 0;
}
