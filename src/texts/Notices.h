#pragma once
// The notice texts: conditions outside the programming run's steps, shown in the
// message panel. Each notice is known by a letter:
//   'E' the workfile is empty, 'F' the workfile is full,
//   'I' the programmer reports a data integrity error,
//   'U' a User key-generation method was chosen;
// and those of a production station:
//   'V' a card read back other than it was programmed,
//   'R' PROGRAM was refused: the workfile already holds the serial number,
//   'B' a card that is not blank appeared where a blank one is programmed by itself,
//   'H' SER_0 cannot advance: no free value is left below FFFF.
// Notice I has no German text of its own: in German it reads as in Hungarian.

#include <string_view>

#include "texts/Language.h"

namespace kb::texts {

// The notice's text in `language`; an empty view for any other letter.
[[nodiscard]] std::string_view NoticeText(char letter, Language language);

}  // namespace kb::texts
