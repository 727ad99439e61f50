#include <gtest/gtest.h>

#include "card/Stamp.h"

namespace kb::card {
namespace {

TEST(Stamp, PacksAndShowsTheWorkedMoments) {
  struct Case {
    controls::LocalDateTime moment;
    std::uint16_t date, time;
    const char *hungarian, *english, *timeText;
  };
  const Case cases[] = {
      {{2026, 12, 14, 10, 20, 15}, 10350, 18607, "2026. 12. 14.", "14. 12. 2026.", "10: 20: 14."},
      {{2000, 1, 1, 0, 0, 1}, 1, 0, "2000. 01. 01.", "01. 01. 2000.", "00: 00: 00."},
      {{2099, 12, 31, 23, 59, 59}, 38399, 43199, "2099. 12. 31.", "31. 12. 2099.", "23: 59: 58."},
  };
  for (const auto& c : cases) {
    const Stamp stamp = PackStamp(c.moment);
    EXPECT_EQ(stamp.date, c.date);
    EXPECT_EQ(stamp.time, c.time);
    EXPECT_EQ(DateText(stamp.date, 1), c.hungarian);
    EXPECT_EQ(DateText(stamp.date, 0), c.english);
    EXPECT_EQ(DateText(stamp.date, 2), c.english);  // German writes the day first too
    EXPECT_EQ(DateText(stamp.date, -1), c.english);
    EXPECT_EQ(TimeText(stamp.time), c.timeText);
  }
}

TEST(Stamp, ClockOutsideTheStampRangeIsClampedToItsNearestEnd) {
  EXPECT_EQ(PackStamp({1999, 12, 31, 23, 59, 59}), PackStamp({2000, 1, 1, 0, 0, 0}));
  EXPECT_EQ(PackStamp({1970, 6, 15, 12, 0, 0}), (Stamp{1, 0}));
  EXPECT_EQ(PackStamp({2100, 1, 1, 0, 0, 0}), (Stamp{38399, 43199}));
  EXPECT_EQ(DateText(PackStamp({2150, 3, 3, 3, 3, 3}).date, 0), "31. 12. 2099.");
}

TEST(Stamp, GarbageStampsFromAFileStillShowTwoCharactersPerField) {
  EXPECT_EQ(DateText(0xFFFF, 0).size(), std::string("dd. mm. 20yy.").size());
  EXPECT_EQ(TimeText(0xFFFF).size(), std::string("hh: mm: ss.").size());
}

}  // namespace
}  // namespace kb::card
