#pragma once
// What the system shows for Keyburn while the end of the session (a shutdown, a sign-out,
// an installer replacing the program) waits for it to leave, in the three languages.
// Short, as such reasons are read in passing.

#include <string_view>

#include "texts/Language.h"

namespace kb::texts {

// "Keyburn is finishing its card and saving." in `language`.
[[nodiscard]] std::string_view LeavingReason(Language language);

}  // namespace kb::texts
