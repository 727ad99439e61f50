// The serial number after a programmed card: SER_1 stays, SER_0 moves to the first
// free value above, with or without the check digit, and never to FFFF.
#include <gtest/gtest.h>

#include <array>

#include "card/WordText.h"
#include "store/NextSerial.h"
#include "store/WorkfileTestCards.h"

namespace kb::store {
namespace {

using testing::Card;

Workfile WithCards(std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> serials) {
  Workfile workfile;
  Clear(workfile, {1, 1});
  for (const auto& [ser0, ser1] : serials)
    RecordCardInTable(workfile, ser0, ser1, Card(ser0, ser1));
  return workfile;
}

TEST(NextSerial, SkipsRecordedSerialsOfTheSameSer1AndStopsBelowFFFF) {
  struct Case {
    const char* name;
    Workfile workfile;
    std::uint16_t ser0;
    std::uint16_t ser1;
    bool checkDigit;
    std::optional<std::uint16_t> next;
  };
  const Case cases[] = {
      {"next value", WithCards({}), 0x1234, 7, false, 0x1235},
      {"recorded ones skipped", WithCards({{0x1235, 7}, {0x1236, 7}}), 0x1234, 7, false, 0x1237},
      {"another SER_1 does not count", WithCards({{0x1235, 8}}), 0x1234, 7, false, 0x1235},
      {"FFFE is the last", WithCards({}), 0xFFFD, 0, false, 0xFFFE},
      {"none above FFFE", WithCards({}), 0xFFFE, 0, false, std::nullopt},
      {"FFFE taken: none", WithCards({{0xFFFE, 0}}), 0xFFFD, 0, false, std::nullopt},
      {"next base with check digit", WithCards({}), 0x1239, 7, true, card::ApplySer0Check(0x1240)},
      {"base recorded: skipped", WithCards({{card::ApplySer0Check(0x1240), 7}}), 0x1239, 7, true,
       card::ApplySer0Check(0x1250)},
      {"last base FFF with its digit", WithCards({}), card::ApplySer0Check(0xFFE0), 1, true,
       0xFFF2},
      {"no base above FFF", WithCards({}), 0xFFF2, 1, true, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextFreeSer0(c.workfile, c.ser0, c.ser1, c.checkDigit), c.next) << c.name;
}

TEST(NextSerial, TheLastRecordedCardIsTheOneWithTheLatestStampForItsSer1) {
  // (ser0, ser1, date, time)
  const auto stamped = [](std::initializer_list<std::array<std::uint16_t, 4>> cards) {
    Workfile workfile;
    Clear(workfile, {1, 1});
    for (const auto& [ser0, ser1, date, time] : cards) {
      card::CardImage image = Card(ser0, ser1);
      image[card::word::Date] = date;
      image[card::word::Time] = time;
      RecordCardInTable(workfile, ser0, ser1, image);
    }
    return workfile;
  };
  const Workfile workfile = stamped({{0x0100, 7, 9000, 100},
                                     {0x0105, 7, 9000, 300},  // the last of SER_1 7
                                     {0x0300, 7, 8999, 900},  // higher, but older
                                     {0x0900, 8, 9100, 0}});
  EXPECT_EQ(LastRecordedSer0(workfile, 7), 0x0105);
  EXPECT_EQ(LastRecordedSer0(workfile, 8), 0x0900);
  EXPECT_EQ(LastRecordedSer0(workfile, 9), std::nullopt);
  // Two cards recorded in the same two seconds: the higher SER_0 came last in a batch.
  EXPECT_EQ(LastRecordedSer0(stamped({{0x0200, 7, 9000, 5}, {0x0201, 7, 9000, 5}}), 7), 0x0201);
}

}  // namespace
}  // namespace kb::store
