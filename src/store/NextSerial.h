#pragma once
// The serial number that follows a programmed card in a batch: SER_1 stays, SER_0
// moves up to the first value that the open workfile does not hold together with
// that SER_1.
//
// With the check digit (Auto Chk SER_0), SER_0 is a twelve-bit base value with its
// check digit (ApplySer0Check): the next candidates are the following base values,
// each with its check digit. Without it every value counts. FFFF marks the end line
// of a workfile and is never given; when no value is left below it there is none.

#include <cstdint>
#include <optional>

#include "store/Workfile.h"

namespace kb::store {

[[nodiscard]] std::optional<std::uint16_t> NextFreeSer0(const Workfile& workfile,
                                                        std::uint16_t ser0, std::uint16_t ser1,
                                                        bool withCheckDigit);

// The SER_0 of the card with this SER_1 that was recorded last (the latest date and time
// stamp; among cards recorded in the same two seconds, the highest SER_0); nullopt when
// the workfile holds none with this SER_1.
[[nodiscard]] std::optional<std::uint16_t> LastRecordedSer0(const Workfile& workfile,
                                                            std::uint16_t ser1);

// Whether the workfile holds a card with this serial number (no position changes).
[[nodiscard]] bool HoldsCard(const Workfile& workfile, std::uint16_t ser0, std::uint16_t ser1);

}  // namespace kb::store
