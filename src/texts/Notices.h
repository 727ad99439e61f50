#pragma once
// The notice texts: conditions outside the programming run's steps, shown in the
// message panel. Each notice is known by a letter:
//   'E' the workfile is empty, 'F' the workfile is full,
//   'I' the programmer reports a data integrity error,
//   'U' a User key-generation method was chosen.
// Notice I has no German text of its own: in German it reads as in Hungarian.

#include <string_view>

#include "texts/Language.h"

namespace kb::texts {

// The notice's text in `language`; an empty view for any other letter.
[[nodiscard]] std::string_view NoticeText(char letter, Language language);

}  // namespace kb::texts
