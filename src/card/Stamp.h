#pragma once
// The packed date/time stamp of a card: two 16-bit words.
//   date = (year - 2000) * 384 + (month - 1) * 32 + day   (years 2000..2099)
//   time = hour * 1800 + minute * 30 + second / 2          (two-second resolution)
// A clock outside 2000..2099 cannot be packed. Rather than store a stamp that
// decodes to a different date, PackStamp clamps such a moment to the nearest end of
// the range: 1 January 2000 00:00:00 or 31 December 2099 23:59:58.

#include <cstdint>
#include <string>

#include "controls/Clock.h"

namespace kb::card {

struct Stamp {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
  friend bool operator==(const Stamp&, const Stamp&) = default;
};

inline constexpr int kFirstStampYear = 2000;
inline constexpr int kLastStampYear = 2099;

[[nodiscard]] Stamp PackStamp(const controls::LocalDateTime& moment);

// "20YY. MM. DD." for the Hungarian language index (1), "DD. MM. 20YY." for every
// other index. A stamp whose fields are out of range shows them modulo 100, never
// more than two characters each.
[[nodiscard]] std::string DateText(std::uint16_t date, int languageIndex);
// "hh: mm: ss." in every language.
[[nodiscard]] std::string TimeText(std::uint16_t time);

}  // namespace kb::card
