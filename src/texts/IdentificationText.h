#pragma once
// How the programmer names itself: the 30-byte identification text it sends first in
// its identification reply. The settings file's built-in default record begins with the
// same 30 characters, so the text lives below both the settings and the protocol.

#include <string_view>

namespace kb::texts {

// "ZORVAN HCS410 PROGRAMMER." followed by five blanks: exactly 30 characters.
inline constexpr std::string_view kIdentificationText = "ZORVAN HCS410 PROGRAMMER.     ";
static_assert(kIdentificationText.size() == 30);

}  // namespace kb::texts
