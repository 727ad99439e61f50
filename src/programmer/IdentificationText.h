#pragma once
// How the programmer names itself: the 30-byte identification text it sends first
// in its identification reply, and the two protocol version words after it. The
// settings file's built-in default record begins with the same 30 characters.

#include <cstdint>
#include <string_view>

namespace kb::programmer {

// "ZORVAN HCS410 PROGRAMMER." followed by five blanks: exactly 30 characters.
inline constexpr std::string_view kIdentificationText = "ZORVAN HCS410 PROGRAMMER.     ";
static_assert(kIdentificationText.size() == 30);

// The protocol version words a programmer must report, in reply order.
inline constexpr std::uint16_t kProtocolVersionWord1 = 1033;  // 0x0409
inline constexpr std::uint16_t kProtocolVersionWord2 = 293;   // 0x0125

}  // namespace kb::programmer
