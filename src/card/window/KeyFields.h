#pragma once
// Deriving Key1 and Key2 into the key fields from the window's choices: the
// method box, the source box (an entry of the manufacturer key table), the serial
// number in Ens1/Ens0 and, for the secure methods, the seed (the Key2 source's
// manufacturer key). A source box with no selection, or an index outside the
// table, stands for key 0: there is no manufacturer key to derive from.

#include <cstdint>

#include "card/ManufacturerKeyTable.h"

namespace kb::app {
class TKbrn;
}

namespace kb::card {

// "User1" (no User algorithm exists) raises notice U and falls back to "Simple",
// setting the method box without running its change handling. Writes Ek10..Ek13
// and applies the key word rule to them.
void GenerateKey1(app::TKbrn& kbrn);
// The same for Key2 with "User2", Ek20..Ek23.
void GenerateKey2(app::TKbrn& kbrn);

// The manufacturer key of the entry that a source box selects (0 without one).
[[nodiscard]] std::uint64_t SelectedManufacturerKey(const app::TKbrn& kbrn, KeyList list);

// The serial number SER_1 * 65536 + SER_0 from the entry fields.
[[nodiscard]] std::uint32_t SerialFromEntryFields(const app::TKbrn& kbrn);

}  // namespace kb::card
