/*
 * Keeps the card table in order by finding a slot first and then shifting whole images by one
 * slot. The searches leave their result in CurrentPosition, and recording and deleting by serial
 * number act on that slot, so the search has to come before the shift. Both shifts carry the end
 * marker along, which keeps it directly above the last card.
 */
#include "store/Workfile.h"

namespace kb::store {
namespace {

namespace word = card::word;

std::uint16_t Ser0(const card::CardImage& image) { return image[word::Ser0]; }
std::uint16_t Ser1(const card::CardImage& image) { return image[word::Ser1]; }

}  // namespace

card::CardImage MakeEndMarker(std::uint16_t date, std::uint16_t time) {
  card::CardImage marker{};
  marker[word::Ser0] = kEndSerial;
  marker[word::Ser1] = 0xFFFF;
  marker[word::Date] = date;
  marker[word::Time] = time;
  return marker;
}

Workfile::Workfile() { slots_[0] = MakeEndMarker(0, 0); }

// Slot 0 gives index -1, which the cast turns into a huge value, so at() throws for it just as it
// does for slot 52.
card::CardImage& Workfile::Slot(int p) { return slots_.at(static_cast<std::size_t>(p - 1)); }

const card::CardImage& Workfile::Slot(int p) const {
  return slots_.at(static_cast<std::size_t>(p - 1));
}

void Clear(Workfile& workfile, StampWords stamp) {
  workfile.Slot(1) = MakeEndMarker(stamp.date, stamp.time);
  workfile.CardCount = 0;
  workfile.CurrentPosition = 0;
}

int PositionOf(const Workfile& workfile, std::uint16_t ser0, std::uint16_t ser1) {
  for (int p = 1; p <= workfile.CardCount; ++p) {
    const card::CardImage& card = workfile.Slot(p);
    if (Ser0(card) == ser0 && Ser1(card) == ser1) return p;
    // In ascending order no later slot can match once SER_0 is larger; an equal SER_0 goes on, as
    // SER_1 may still match.
    if (Ser0(card) > ser0) return 0;
  }
  return 0;
}

bool FindCard(Workfile& workfile, std::uint16_t ser0, std::uint16_t ser1) {
  const int position = PositionOf(workfile, ser0, ser1);
  if (position == 0) return false;
  workfile.CurrentPosition = position;
  return true;
}

int FindPosition(Workfile& workfile, std::uint16_t ser0, std::uint16_t ser1) {
  if (workfile.CardCount == 0) return workfile.CurrentPosition = 0;
  int p = 1;
  for (;; ++p) {
    const card::CardImage& slot = workfile.Slot(p);
    // With cards (1,5) and (1,9), a search for (1,7) passes slot 1 because 7 > 5 and stops at slot
    // 2 because 7 <= 9.
    const bool notBelow = (Ser0(slot) == ser0 && ser1 <= Ser1(slot)) || Ser0(slot) > ser0;
    const bool endMarker = Ser0(slot) == kEndSerial || p == workfile.CardCount + 1;
    if (notBelow || endMarker || p == kMaxCards) break;
  }
  return workfile.CurrentPosition = p;
}

RecordOutcome RecordCardInTable(Workfile& workfile, std::uint16_t ser0, std::uint16_t ser1,
                                const card::CardImage& image) {
  if (ser0 == kEndSerial || Ser0(image) == kEndSerial) return RecordOutcome::SerialReserved;
  if (FindCard(workfile, ser0, ser1)) {
    // The slot keeps its place, so the order holds only if the image carries the serial number
    // searched for.
    workfile.Slot(workfile.CurrentPosition) = image;
    return RecordOutcome::Replaced;
  }
  FindPosition(workfile, ser0, ser1);
  if (workfile.CardCount >= kMaxCards) return RecordOutcome::Full;
  // Counted before the shift, so that the loop starts at the end marker's new slot: inserting at 2
  // among 3 cards fills slot 5 from 4, 4 from 3 and 3 from 2.
  ++workfile.CardCount;
  if (workfile.CurrentPosition == 0) workfile.CurrentPosition = 1;
  // From the top down, the end marker first.
  for (int p = workfile.CardCount + 1; p > workfile.CurrentPosition; --p)
    workfile.Slot(p) = workfile.Slot(p - 1);
  workfile.Slot(workfile.CurrentPosition) = image;
  return RecordOutcome::Inserted;
}

RecordOutcome RecordProgrammedCardInTable(Workfile& workfile, const card::CardImage& image) {
  const SerialNumber programmed{Ser0(image), Ser1(image)};
  if (programmed.ser0 == kEndSerial) return RecordOutcome::SerialReserved;
  // Removing the old record first also frees a slot, so a full table can still take a card whose
  // serial number changed.
  if (programmed != workfile.RememberedSerial &&
      FindCard(workfile, workfile.RememberedSerial.ser0, workfile.RememberedSerial.ser1))
    RemoveCurrentCard(workfile);
  return RecordCardInTable(workfile, programmed.ser0, programmed.ser1, image);
}

bool RemoveCurrentCard(Workfile& workfile) {
  const int position = workfile.CurrentPosition;
  if (position < 1 || position > workfile.CardCount) return false;
  // From the slot after the current one up to and including the end marker.
  for (int p = position; p <= workfile.CardCount; ++p) workfile.Slot(p) = workfile.Slot(p + 1);
  // Lowered only after the loop, whose last step needs the old count to reach the end marker.
  --workfile.CardCount;
  return true;
}

bool DeleteCard(Workfile& workfile, std::uint16_t ser0, std::uint16_t ser1) {
  if (!FindCard(workfile, ser0, ser1)) return false;
  RemoveCurrentCard(workfile);
  if (workfile.CurrentPosition > 1) --workfile.CurrentPosition;
  return true;
}

}  // namespace kb::store
