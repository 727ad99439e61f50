#pragma once
// The faults the simulator window offers, in the order of its fault box, and the
// device faults each choice sets, so that every view of the simulated programmer
// offers the same choices and means the same by them.

#include <array>
#include <cstdint>
#include <string_view>

#include "sim/SimulatedProgrammer.h"

namespace kb::sim {

inline constexpr std::array<std::string_view, 15> kFaultChoices{
    "none: answer as a good programmer should",
    "silence: no replies",
    "late replies (by the delay below)",
    "wrong identification text",
    "wrong version words (1033, 294)",
    "bad key table checksum",
    "reply 'E' (operation failed)",
    "reply 'I' (data integrity error)",
    "reply 'T' (wrong transport code)",
    "card programming error (number below)",
    "a modem-status line active (CTS)",
    "a stray byte before every reply",
    "an extra byte after every reply",
    "replies cut short by one byte",
    "SER_0 reads back with bit 8 inverted"};

// The delay of "late replies" and the number of "card programming error" as the
// window offers them first, and their limits.
inline constexpr int kDefaultFaultDelayMs = 2500;
inline constexpr int kMaxFaultDelayMs = 10000;
inline constexpr int kDefaultCardErrorNumber = 133;
inline constexpr int kFirstCardErrorNumber = 128;
inline constexpr int kLastCardErrorNumber = 149;

// The faults of choice `choice` (an index of kFaultChoices; none for any other).
[[nodiscard]] Faults FaultsFor(int choice, int delayMs, int cardErrorNumber);

// The names of the card's twenty words, in the order of the card image.
inline constexpr std::array<std::string_view, 20> kCardWordNames{
    "Key1 word 0",  "Key1 word 1", "Key1 word 2", "Key1 word 3", "Discrim. Cntr.",
    "Config. word", "SER_0",       "SER_1",       "Key2 word 0", "Key2 word 1",
    "Key2 word 2",  "Key2 word 3", "USR_0",       "USR_1",       "USR_2",
    "USR_3",        "HOP Code",    "Reserved",    "Transport 0", "Transport 1"};

}  // namespace kb::sim
