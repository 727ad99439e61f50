#pragma once
// Card images for the workfile tests: every word differs from card to card, so that a
// record moved to the wrong slot or mixed with another shows.

#include <cstdint>

#include "card/CardImage.h"
#include "store/Workfile.h"

namespace kb::store::testing {

inline card::CardImage Card(std::uint16_t ser0, std::uint16_t ser1, std::uint16_t tag = 0) {
  card::CardImage image{};
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<std::uint16_t>(ser0 * 31u + ser1 * 7u + tag * 101u + i);
  image[card::word::Ser0] = ser0;
  image[card::word::Ser1] = ser1;
  return image;
}

// A table holding cards with SER_0 = 2, 4, 6, ... (2 * count) and SER_1 = 1, with the
// end marker stamped (date, time).
inline Workfile TableOf(int count, StampWords stamp = {10350, 18607}, std::uint16_t tag = 0) {
  Workfile workfile;
  Clear(workfile, stamp);
  for (int i = 1; i <= count; ++i) {
    const auto ser0 = static_cast<std::uint16_t>(2 * i);
    RecordCardInTable(workfile, ser0, 1, Card(ser0, 1, tag));
  }
  return workfile;
}

}  // namespace kb::store::testing
