#pragma once
// The texts of a station on a line that shares a serial registry, in English,
// Hungarian and German: the registry that cannot be reached and a serial number that
// another station holds. Panel texts fit the message panel; the whole story goes to its
// hint.

#include <string>
#include <string_view>

#include "texts/Language.h"

namespace kb::texts {

enum class LineText {
  // --- panel texts ---
  NoRegistry,         // the registry cannot be reached: PROGRAM waits for it
  ReservedElsewhere,  // "%s": the station that holds the serial number
  // --- sentences for the panel's hint ---
  NoRegistryDetail,  // "%s": the driver's reason; names Manual input in the language
  ReservedDetail,    // "%s": serial number, "%t": station, "%d": since when
  RecordedDetail,    // "%s": serial number, "%t": station
  MayHoldDetail,     // "%s": serial number
};

// The widest station name the panel shows; a longer one is cut, the hint has it whole.
inline constexpr std::size_t kShownStationLength = 14;

// The text in `language` with its placeholders filled.
[[nodiscard]] std::string LineTextIn(LineText text, Language language, std::string_view s = {},
                                     std::string_view t = {}, std::string_view d = {});

}  // namespace kb::texts
