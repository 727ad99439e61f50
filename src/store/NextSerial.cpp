#include "store/NextSerial.h"

#include <tuple>

#include "card/WordText.h"

namespace kb::store {

bool HoldsCard(const Workfile& workfile, std::uint16_t ser0, std::uint16_t ser1) {
  return PositionOf(workfile, ser0, ser1) != 0;
}

std::optional<std::uint16_t> NextFreeSer0(const Workfile& workfile, std::uint16_t ser0,
                                          std::uint16_t ser1, bool withCheckDigit) {
  if (withCheckDigit) {
    for (unsigned base = (ser0 >> 4) + 1U; base <= 0xFFFU; ++base) {
      const auto candidate = card::ApplySer0Check(static_cast<std::uint16_t>(base << 4));
      if (candidate != kEndSerial && !HoldsCard(workfile, candidate, ser1)) return candidate;
    }
    return std::nullopt;
  }
  for (unsigned value = ser0 + 1U; value < kEndSerial; ++value) {
    const auto candidate = static_cast<std::uint16_t>(value);
    if (!HoldsCard(workfile, candidate, ser1)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::uint16_t> LastRecordedSer0(const Workfile& workfile, std::uint16_t ser1) {
  namespace w = card::word;
  std::optional<std::uint16_t> last;
  std::tuple<std::uint16_t, std::uint16_t, std::uint16_t> latest{};
  for (int slot = 1; slot <= workfile.CardCount; ++slot) {
    const card::CardImage& card = workfile.Slot(slot);
    if (card[w::Ser1] != ser1) continue;
    const auto stamp = std::tuple(card[w::Date], card[w::Time], card[w::Ser0]);
    if (!last || stamp > latest) {
      latest = stamp;
      last = card[w::Ser0];
    }
  }
  return last;
}

}  // namespace kb::store
