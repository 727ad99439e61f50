#include "line/Registry.h"

#include "card/WordText.h"
#include "store/Workfile.h"

namespace kb::line {

std::optional<std::uint16_t> NextSer0Candidate(std::uint16_t ser0, bool withCheckDigit) {
  if (withCheckDigit) {
    for (unsigned base = (ser0 >> 4) + 1U; base <= 0xFFFU; ++base) {
      const auto candidate = card::ApplySer0Check(static_cast<std::uint16_t>(base << 4));
      if (candidate != store::kEndSerial) return candidate;
    }
    return std::nullopt;
  }
  if (ser0 + 1U >= store::kEndSerial) return std::nullopt;
  return static_cast<std::uint16_t>(ser0 + 1U);
}

}  // namespace kb::line
