#pragma once
// The notice texts: conditions outside the programming run's steps, shown in the
// message panel. Notice "integrity error" has no German text of its own: in German
// it reads as in Hungarian. The reserved-serial notice reads the same in every language.

#include <string_view>

#include "texts/Language.h"

namespace kb::texts {

// Each notice is known by a letter.
enum class Notice : char {
  WorkfileEmpty = 'E',
  WorkfileFull = 'F',
  IntegrityError = 'I',  // the programmer reports a data integrity error
  UserMethod = 'U',      // a User key-generation method was chosen
  // The production station's notices.
  VerifyError = 'V',      // a card read back other than it was programmed or modified
  SerialRecorded = 'R',   // PROGRAM refused: the workfile already holds the serial number
  BlankCardWanted = 'B',  // a card that is not blank appeared to be programmed by itself
  NoSerialAbove = 'H',    // SER_0 cannot advance: no free value is left below FFFF
  SerialReserved = 'S',   // SER_0 FFFF marks the workfile's end: no card can be held with it
};

// The notice's text in `language`; an empty view for any other value.
[[nodiscard]] std::string_view NoticeText(Notice notice, Language language);

}  // namespace kb::texts
