#pragma once
// SER_0 is shown twice: as a word text in Ens0 and as a decimal number in Sdsn.
// With Auto Chk SER_0 (CBsn) ticked the decimal number is the twelve serial bits
// (0..4095) and Ens0 carries the 'X' check-digit marker; unticked it is the whole
// word. The one-shot flag SuppressSer0Write stops the decimal box from writing
// Ens0 back when its value was itself just taken from Ens0.

#include <string_view>

namespace kb::app {
class TKbrn;
}

namespace kb::card {

inline constexpr int kMaxCheckedSerial = 4095;

// Brings Sdsn up to date from Ens0 without writing Ens0 back.
void RefreshDecimalSer0(app::TKbrn& kbrn);

// Puts the word text `text` into Ens0, with the check-digit marker when CBsn is
// ticked, and brings Sdsn up to date from it.
void ShowSer0(app::TKbrn& kbrn, std::string_view text);

// Whether the operator may enter `value` into Sdsn: what SER_0 can take, the twelve
// serial bits (0..4095) with CBsn ticked, else the whole word within Sdsn's limits.
[[nodiscard]] bool DecimalSer0Takes(const app::TKbrn& kbrn, int value);

// Sdsn's value changed (by anyone): writes Ens0 from it, unless suppressed.
// With CBsn ticked a value above 4095 (which only code can set) is first clamped to
// 4095.
void Ser0FromDecimal(app::TKbrn& kbrn);

// CBsn's tick changed: re-expresses the decimal number in Ens0 with or without the
// check digit marker; the decimal number stays (clamped to 4095 when ticking).
void Ser0CheckToggled(app::TKbrn& kbrn);

}  // namespace kb::card
