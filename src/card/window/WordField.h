#pragma once
// Reading and writing one word field of the window. Every operation that needs a
// word from a field, of either column, reads it here, so the markers of the word
// text are honoured everywhere: an 'X' reads as digit 0, except the fourth
// character of the SER_0 field Ens0, where it stands for the SER_0 check digit.

#include <cstdint>

#include "controls/Edit.h"

namespace kb::card {

// The name of the one field whose 'X' in fourth place means the check digit.
inline constexpr const char* kSer0FieldName = "Ens0";

[[nodiscard]] std::uint16_t ReadWordField(const controls::Edit& field);

// Writes the word as four upper-case hexadecimal characters.
void WriteWordField(controls::Edit& field, std::uint16_t word);

}  // namespace kb::card
