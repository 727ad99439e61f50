#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "store/Workfile.h"
#include "store/WorkfileTestCards.h"

namespace kb::store {
namespace {

using testing::Card;
using testing::TableOf;

std::vector<SerialNumber> Serials(const Workfile& workfile) {
  std::vector<SerialNumber> serials;
  for (int p = 1; p <= workfile.CardCount; ++p)
    serials.push_back({workfile.Slot(p)[card::word::Ser0], workfile.Slot(p)[card::word::Ser1]});
  return serials;
}

bool SameTable(const Workfile& a, const Workfile& b) {
  if (a.CardCount != b.CardCount) return false;
  for (int p = 1; p <= a.CardCount + 1; ++p)
    if (a.Slot(p) != b.Slot(p)) return false;
  return true;
}

TEST(Workfile, StartsWithNoWorkfileOpenAndAnEndMarkerInSlotOne) {
  const Workfile workfile;
  EXPECT_FALSE(workfile.OpenName.has_value());
  EXPECT_EQ(workfile.CardCount, 0);
  EXPECT_EQ(workfile.CurrentPosition, 0);
  EXPECT_EQ(workfile.Slot(1), MakeEndMarker(0, 0));
  EXPECT_THROW((void)workfile.Slot(0), std::out_of_range);
  EXPECT_THROW((void)workfile.Slot(52), std::out_of_range);

  const card::CardImage marker = MakeEndMarker(10350, 18607);
  card::CardImage expected{};
  expected[card::word::Ser0] = 0xFFFF;
  expected[card::word::Ser1] = 0xFFFF;
  expected[card::word::Date] = 10350;
  expected[card::word::Time] = 18607;
  EXPECT_EQ(marker, expected);
}

TEST(Workfile, CardsStandInOrderOfSer0ThenSer1Unsigned) {
  Workfile workfile;
  Clear(workfile, {1, 2});
  const std::vector<SerialNumber> recorded = {
      {0x0005, 0x0001}, {0x0004, 0x0009}, {0x8000, 0x0000}, {0x7FFF, 0xFFFF},
      {0x0004, 0x0002}, {0x0000, 0x8001}, {0xFFFE, 0xFFFF}, {0x0004, 0x8000},
  };
  for (const auto& s : recorded)
    EXPECT_EQ(RecordCardInTable(workfile, s.ser0, s.ser1, Card(s.ser0, s.ser1)),
              RecordOutcome::Inserted);

  const std::vector<SerialNumber> expected = {
      {0x0000, 0x8001}, {0x0004, 0x0002}, {0x0004, 0x0009}, {0x0004, 0x8000},
      {0x0005, 0x0001}, {0x7FFF, 0xFFFF}, {0x8000, 0x0000}, {0xFFFE, 0xFFFF},
  };
  EXPECT_EQ(Serials(workfile), expected);
  for (int p = 1; p <= workfile.CardCount; ++p) {
    const auto& slot = workfile.Slot(p);
    EXPECT_EQ(slot, Card(slot[card::word::Ser0], slot[card::word::Ser1]));
  }
  EXPECT_EQ(workfile.Slot(9), MakeEndMarker(1, 2));
}

TEST(Workfile, RecordingAKnownSerialReplacesItsRecordInPlace) {
  Workfile workfile = TableOf(3);
  EXPECT_EQ(RecordCardInTable(workfile, 4, 1, Card(4, 1, 99)), RecordOutcome::Replaced);
  EXPECT_EQ(workfile.CardCount, 3);
  EXPECT_EQ(workfile.CurrentPosition, 2);
  EXPECT_EQ(workfile.Slot(2), Card(4, 1, 99));
  EXPECT_EQ(workfile.Slot(1), Card(2, 1));
  EXPECT_EQ(workfile.Slot(3), Card(6, 1));
}

TEST(Workfile, InsertingAndRemovingCarryTheEndMarkerWithItsStamp) {
  Workfile workfile;
  Clear(workfile, {10350, 18607});
  const card::CardImage marker = MakeEndMarker(10350, 18607);

  EXPECT_EQ(RecordCardInTable(workfile, 20, 0, Card(20, 0)), RecordOutcome::Inserted);
  EXPECT_EQ(workfile.CurrentPosition, 1);
  EXPECT_EQ(RecordCardInTable(workfile, 10, 0, Card(10, 0)), RecordOutcome::Inserted);
  EXPECT_EQ(workfile.CurrentPosition, 1);
  EXPECT_EQ(RecordCardInTable(workfile, 30, 0, Card(30, 0)), RecordOutcome::Inserted);
  EXPECT_EQ(workfile.CurrentPosition, 3);
  EXPECT_EQ(workfile.Slot(4), marker);

  // Deleting at slot p > 1 makes slot p - 1 current; at slot 1 the card that followed.
  EXPECT_TRUE(DeleteCard(workfile, 20, 0));
  EXPECT_EQ(workfile.CurrentPosition, 1);
  EXPECT_EQ(Serials(workfile), (std::vector<SerialNumber>{{10, 0}, {30, 0}}));
  EXPECT_EQ(workfile.Slot(3), marker);
  EXPECT_TRUE(DeleteCard(workfile, 10, 0));
  EXPECT_EQ(workfile.CurrentPosition, 1);
  EXPECT_EQ(workfile.Slot(1), Card(30, 0));
  EXPECT_FALSE(DeleteCard(workfile, 10, 0));  // absent: nothing happens
  EXPECT_EQ(workfile.CardCount, 1);
  EXPECT_TRUE(DeleteCard(workfile, 30, 0));
  EXPECT_EQ(workfile.CardCount, 0);
  EXPECT_EQ(workfile.Slot(1), marker);

  workfile.CurrentPosition = 1;
  EXPECT_FALSE(RemoveCurrentCard(workfile));  // the workfile-empty case
  EXPECT_EQ(workfile.Slot(1), marker);
}

TEST(Workfile, RemovingTheCurrentCardKeepsThePosition) {
  Workfile workfile = TableOf(4);
  workfile.CurrentPosition = 2;
  EXPECT_TRUE(RemoveCurrentCard(workfile));
  EXPECT_EQ(workfile.CurrentPosition, 2);
  EXPECT_EQ(Serials(workfile), (std::vector<SerialNumber>{{2, 1}, {6, 1}, {8, 1}}));
  EXPECT_EQ(workfile.Slot(4), MakeEndMarker(10350, 18607));
}

TEST(Workfile, TheFiftyFirstCardIsRefusedAndChangesNothing) {
  Workfile workfile = TableOf(50);
  EXPECT_EQ(workfile.Slot(51), MakeEndMarker(10350, 18607));
  const Workfile before = workfile;

  EXPECT_EQ(RecordCardInTable(workfile, 3, 0, Card(3, 0)), RecordOutcome::Full);
  EXPECT_EQ(RecordCardInTable(workfile, 0xFFFE, 0, Card(0xFFFE, 0)), RecordOutcome::Full);
  EXPECT_TRUE(SameTable(workfile, before));
  EXPECT_FALSE(TableChanged(RecordOutcome::Full));

  // A card already in the full workfile is still replaced.
  EXPECT_EQ(RecordCardInTable(workfile, 100, 1, Card(100, 1, 5)), RecordOutcome::Replaced);
  EXPECT_EQ(workfile.Slot(50), Card(100, 1, 5));
}

TEST(Workfile, Ser0FfffIsRefusedAndChangesNothing) {
  Workfile workfile = TableOf(3);
  workfile.CurrentPosition = 2;
  const Workfile before = workfile;
  EXPECT_EQ(RecordCardInTable(workfile, 0xFFFF, 0, Card(0xFFFF, 0)), RecordOutcome::SerialReserved);
  EXPECT_EQ(RecordCardInTable(workfile, 0xFFFF, 0xFFFF, Card(0xFFFF, 0xFFFF)),
            RecordOutcome::SerialReserved);
  EXPECT_TRUE(SameTable(workfile, before));
  EXPECT_EQ(workfile.CurrentPosition, 2);
  EXPECT_FALSE(TableChanged(RecordOutcome::SerialReserved));

  // A programmed card whose new serial number is FFFF does not lose the old record.
  workfile.RememberedSerial = {4, 1};
  EXPECT_EQ(RecordProgrammedCardInTable(workfile, Card(0xFFFF, 1)), RecordOutcome::SerialReserved);
  EXPECT_TRUE(SameTable(workfile, before));
}

TEST(Workfile, AProgrammedCardReplacesTheRecordOfItsFormerSerialNumber) {
  Workfile workfile = TableOf(3);  // 2, 4, 6

  workfile.RememberedSerial = {4, 1};  // serial changed: the old record goes
  EXPECT_EQ(RecordProgrammedCardInTable(workfile, Card(7, 1)), RecordOutcome::Inserted);
  EXPECT_EQ(Serials(workfile), (std::vector<SerialNumber>{{2, 1}, {6, 1}, {7, 1}}));
  EXPECT_EQ(workfile.CurrentPosition, 3);

  workfile.RememberedSerial = {6, 1};  // same serial: replaced in place
  EXPECT_EQ(RecordProgrammedCardInTable(workfile, Card(6, 1, 9)), RecordOutcome::Replaced);
  EXPECT_EQ(workfile.Slot(2), Card(6, 1, 9));

  workfile.RememberedSerial = {0x1234, 0};  // the card was not recorded before
  EXPECT_EQ(RecordProgrammedCardInTable(workfile, Card(1, 1)), RecordOutcome::Inserted);
  EXPECT_EQ(Serials(workfile), (std::vector<SerialNumber>{{1, 1}, {2, 1}, {6, 1}, {7, 1}}));

  workfile.RememberedSerial = {2, 1};  // changed onto a serial that is recorded already
  EXPECT_EQ(RecordProgrammedCardInTable(workfile, Card(7, 1, 3)), RecordOutcome::Replaced);
  EXPECT_EQ(Serials(workfile), (std::vector<SerialNumber>{{1, 1}, {6, 1}, {7, 1}}));
  EXPECT_EQ(workfile.Slot(3), Card(7, 1, 3));
  EXPECT_EQ(workfile.Slot(4), MakeEndMarker(10350, 18607));

  // Full, but the old record is removed first, so the new one fits.
  Workfile full = TableOf(50);
  full.RememberedSerial = {2, 1};
  EXPECT_EQ(RecordProgrammedCardInTable(full, Card(3, 0)), RecordOutcome::Inserted);
  EXPECT_EQ(full.CardCount, 50);
}

TEST(Workfile, FindCardNeedsBothWordsAndSetsThePositionOnlyWhenFound) {
  Workfile workfile = TableOf(3);  // (2,1) (4,1) (6,1)
  workfile.CurrentPosition = 3;
  EXPECT_FALSE(FindCard(workfile, 4, 0));
  EXPECT_FALSE(FindCard(workfile, 1, 4));
  EXPECT_FALSE(FindCard(workfile, 0xFFFF, 0xFFFF));  // the end marker is never a card
  EXPECT_EQ(workfile.CurrentPosition, 3);
  EXPECT_TRUE(FindCard(workfile, 4, 1));
  EXPECT_EQ(workfile.CurrentPosition, 2);
}

TEST(Workfile, FindPositionGivesTheFirstCardNotBelowCappedAtFifty) {
  struct Case {
    const char* name;
    int cards;  // SER_0 = 2, 4, ..., SER_1 = 1
    SerialNumber sought;
    int position;
  };
  const Case cases[] = {
      {"empty workfile", 0, {5, 0}, 0},
      {"below every card", 3, {1, 9}, 1},
      {"exact match", 3, {4, 1}, 2},
      {"same SER_0, smaller SER_1", 3, {4, 0}, 2},
      {"same SER_0, larger SER_1", 3, {4, 2}, 3},
      {"between two cards", 3, {5, 0}, 3},
      {"above every card", 3, {7, 0}, 4},
      {"above every card of 49", 49, {0xFFFE, 0}, 50},
      {"above every card of 50", 50, {0xFFFE, 0}, 50},
      {"the end marker's serial", 50, {0xFFFF, 0xFFFF}, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Workfile workfile = TableOf(c.cards);
    EXPECT_EQ(FindPosition(workfile, c.sought.ser0, c.sought.ser1), c.position);
    EXPECT_EQ(workfile.CurrentPosition, c.position);
  }
}

}  // namespace
}  // namespace kb::store
