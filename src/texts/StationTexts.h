#pragma once
// The texts of the production station in the three languages: the Station window
// (its title, the five options with their access keys and hints, the session
// counters, the close button) and the hints that the station adds to the main
// window (a key field's check value, the word a CURRENT DATA field was sent).

#include <array>
#include <string>
#include <string_view>

#include "texts/Language.h"

namespace kb::texts {

enum class StationText {
  WindowTitle,
  AdvanceSerial,
  AdvanceSerialHint,
  AutoProgram,
  AutoProgramHint,
  RefuseRecordedSerial,
  RefuseRecordedSerialHint,
  Journal,
  JournalHint,
  Pace,
  PaceHint,
  Counters,      // the caption of the session counters' box
  CountersHint,  // its hint
  Good,          // followed by the number
  Failed,
  Mismatches,
  Close,
  CloseHint,
  KeyCheck,  // the key fields' hint, followed by the check value
  SentWord,  // a differing CURRENT DATA field's hint, followed by the word sent
};

// Counts up to the last text, SentWord: a text added after it takes its place here.
inline constexpr std::size_t kStationTextCount =
    static_cast<std::size_t>(StationText::SentWord) + 1;

// The text in the language; a hint that speaks of an entry mode names it as the main
// window's radio group does.
[[nodiscard]] std::string StationTextIn(StationText text, Language language);

// "Sent: 1234", "Key1 check value: 0A1B", ... in the language.
[[nodiscard]] std::string StationTextWith(StationText text, Language language,
                                          std::string_view value);

}  // namespace kb::texts
