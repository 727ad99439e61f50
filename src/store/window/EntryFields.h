#pragma once
// Filling the DATA TO PROGRAM column from somewhere other than a workfile record:
// cleared, or copied from the card in the programmer (the CURRENT DATA column), and
// the rules of the transport code fields Eot0 and Eot1.

#include <cstdint>

namespace kb::app {
class TKbrn;
}

namespace kb::store {

// Edsc "0000", Encw "000X", Ens0 "000X" with Auto Chk SER_0 ticked else "0000" (then
// the decimal SER_0 box follows without writing back), Ens1, Ehop, Eres, Enu0..Enu3
// "0000". The key words and the transport code are not touched.
void ClearEntryFields(app::TKbrn& kbrn);

// Encw := the first three characters of Eocw and "X"; Ens0 := Eos0, its fourth
// character "X" with Auto Chk SER_0 ticked (then the decimal SER_0 box follows);
// Ens1 := Eos1; Enu0..Enu3 := Eou0..Eou3. Nothing else is touched.
void CopyCardToEntryFields(app::TKbrn& kbrn);

// Whether the card in the programmer holds no data: Eocw at most 000F, and Eos0, Eos1
// and Eou0..Eou3 all 0.
[[nodiscard]] bool CardIsBlank(const app::TKbrn& kbrn);

// After the run has read a card with this serial number: a blank card gets "0000"; a
// card that is in the workfile (it becomes the current card) gets Key2's words 2 and 3;
// any other card leaves the transport code as it is.
void TakeTransportCode(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1);

// A blank card, or one not taken from the workfile, has the transport code 0.
void ZeroTransportCode(app::TKbrn& kbrn);

// After programming, the transport code fields show the code the programmed card
// carries: Key2's words 2 and 3.
void TransportCodeFromKey2(app::TKbrn& kbrn);

}  // namespace kb::store
