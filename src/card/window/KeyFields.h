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
// setting the method box without running its change handling. Writes Ek10..Ek13,
// shows the key check hints and applies the key word rule to the fields.
void GenerateKey1(app::TKbrn& kbrn);
// The same for Key2 with "User2", Ek20..Ek23.
void GenerateKey2(app::TKbrn& kbrn);
// Both keys, Key1 first, with the key check hints shown once for the two.
void GenerateKeys(app::TKbrn& kbrn);
// A new serial number: the keys whose method comes after Simple (Normal, the secure
// methods, User1) are derived again, and the key check hints shown once.
void GenerateKeysOfSerial(app::TKbrn& kbrn);

// The key fields' hints: each key's check value (KeyCheck.h) in the window's language,
// on all four fields of its key. Whatever writes the keys shows them once it has: a
// derivation, the operator's key press, a card shown from the workfile; and a change of
// language shows them anew.
void ShowKeyCheckHints(app::TKbrn& kbrn);

// The key that Key1's or Key2's four fields show (ReadWordField).
[[nodiscard]] std::uint64_t KeyShown(app::TKbrn& kbrn, KeyList list);

// Whether the keys now derived may go into a card. While the key table stands in for
// default keys that could not be loaded (all zero), a key taken from one of its entries
// is one nobody chose: PROGRAM is refused, with the reason in the panel and its hint.
// Zero Key, and entries the operator typed, are allowed. Key1's secure methods take the
// Key2 source's entry as their seed, so that entry must have been typed too.
[[nodiscard]] bool KeysMayBeProgrammed(app::TKbrn& kbrn);

// The manufacturer key of the entry that a source box selects (0 without one).
[[nodiscard]] std::uint64_t SelectedManufacturerKey(const app::TKbrn& kbrn, KeyList list);

// The serial number SER_1 * 65536 + SER_0 from the entry fields.
[[nodiscard]] std::uint32_t SerialFromEntryFields(const app::TKbrn& kbrn);

}  // namespace kb::card
