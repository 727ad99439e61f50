#pragma once
// The run status texts: what the programming run shows in the message panel as
// it steps through its states, by run status number 0 to 30 (6 is not used).
// Numbers 0 and 5 are three blanks, which clear the panel; 25 and 26 read the
// same, and so do 27 and 28.

#include <string_view>

#include "texts/Language.h"

namespace kb::texts {

// The text of `number` in `language`. Any number without a text (6, negative,
// above 30) gives an empty view; the run never asks for one, and an empty view
// lets a caller tell a bad number from the clearing texts 0 and 5.
[[nodiscard]] std::string_view RunStatusText(int number, Language language);

}  // namespace kb::texts
