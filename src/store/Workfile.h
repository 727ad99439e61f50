#pragma once
// The open workfile, held whole in memory: up to 50 card records in order of serial
// number, followed by the end marker, and the table operations on it. Nothing here
// touches a file or a window; WorkfileFiles.h reads and writes the table.
//
// Layout invariant between operations: slots 1..CardCount hold the cards in ascending
// order of SER_0 and, among equal SER_0, of SER_1 (both unsigned); slot CardCount + 1
// holds the end marker (SER_0 = SER_1 = FFFF, the stamp of the workfile's creation);
// slots above it mean nothing. One serial number has at most one record. No card has
// SER_0 FFFF, since that value marks the end line in the file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "card/CardImage.h"

namespace kb::store {

inline constexpr int kWorkfileSlots = 51;
inline constexpr int kMaxCards = 50;
// SER_0 of the end marker; no card may carry it.
inline constexpr std::uint16_t kEndSerial = 0xFFFF;

struct SerialNumber {
  std::uint16_t ser0 = 0;
  std::uint16_t ser1 = 0;
  friend bool operator==(const SerialNumber&, const SerialNumber&) = default;
};

// A date stamp and a time stamp, packed as in words 20 and 21 of a card image.
struct StampWords {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
};

// All words 0 except SER_0 = SER_1 = FFFF and the stamp in words 20 and 21.
[[nodiscard]] card::CardImage MakeEndMarker(std::uint16_t date, std::uint16_t time);

// Why the open workfile takes no records. Its files on disk must then stay exactly as
// they are: nothing is programmed, modified or deleted until another workfile is open.
enum class RecordBlock {
  None,     // the workfile takes records
  Damaged,  // its files could not be read whole: saving would destroy what they hold
  InUse,    // another Keyburn holds it: saving would overwrite that station's cards
};

class Workfile {
 public:
  // An empty table (the end marker, with stamp 0, in slot 1) and no workfile open.
  Workfile();

  // Slot p, numbered 1..51; any other p throws std::out_of_range.
  [[nodiscard]] card::CardImage& Slot(int p);
  [[nodiscard]] const card::CardImage& Slot(int p) const;

  int CardCount = 0;        // 0..50
  int CurrentPosition = 0;  // slot of the current card, 0 when there is none
  // The workfile that is open; none before the first open, which differs from every
  // name, the empty one included.
  std::optional<std::string> OpenName;
  std::string SelectedName;       // chosen or typed in the workfile box
  SerialNumber RememberedSerial;  // the card's serial number before a change
  // Why no card may be recorded into the open workfile (see RecordBlock).
  RecordBlock Blocked = RecordBlock::None;
  // Card changes (recorded or deleted cards) that are only in memory because the last
  // save failed; 0 once a save has succeeded.
  int UnsavedCards = 0;

 private:
  std::array<card::CardImage, kWorkfileSlots> slots_{};
};

// The table becomes empty: the end marker with this stamp in slot 1, CardCount 0,
// CurrentPosition 0. Names and RememberedSerial are not touched.
void Clear(Workfile& workfile, StampWords stamp);

// The slot of the card with this serial number, 0 when it is not in the table. Looks
// at slots 1..CardCount and stops early at a SER_0 above ser0.
[[nodiscard]] int PositionOf(const Workfile& workfile, std::uint16_t ser0, std::uint16_t ser1);

// Whether a card with this serial number is in the table; when it is, CurrentPosition
// becomes its slot (otherwise CurrentPosition is not changed).
bool FindCard(Workfile& workfile, std::uint16_t ser0, std::uint16_t ser1);

// Sets CurrentPosition to the slot where a card with this serial number stands or would
// stand: the first card not below it, or CardCount + 1 when all are below, but never
// more than 50; 0 in an empty table. Returns the new CurrentPosition.
int FindPosition(Workfile& workfile, std::uint16_t ser0, std::uint16_t ser1);

enum class RecordOutcome {
  Replaced,        // the record of this serial number was replaced in place
  Inserted,        // a new record was inserted in order; CardCount grew by one
  Full,            // the table holds 50 cards: nothing was recorded
  SerialReserved,  // SER_0 FFFF cannot be held as a card: nothing was changed
  Refused,         // the workfile takes no records (damaged or held): nothing was changed
};

// Whether the table changed, so that it has to be saved.
[[nodiscard]] constexpr bool TableChanged(RecordOutcome outcome) {
  return outcome == RecordOutcome::Replaced || outcome == RecordOutcome::Inserted;
}

// Records `image` as the card with serial number (ser0, ser1), which the caller takes
// from the image itself (words 6 and 7). Replaces its record if there is one, else
// finds its position and inserts it there, moving the records from that slot up to the
// end marker one slot up. On Replaced and Inserted, CurrentPosition is the card's slot.
// Full leaves CurrentPosition where the position search put it and the table as it
// was. SerialReserved (ser0 or the image's SER_0 is FFFF) changes nothing at all.
RecordOutcome RecordCardInTable(Workfile& workfile, std::uint16_t ser0, std::uint16_t ser1,
                                const card::CardImage& image);

// Records a card the programmer has just programmed or modified. `image` is the card
// built from the entry fields; its words 6 and 7 are the serial number programmed. If
// that differs from RememberedSerial (the card's serial number before), the record of
// the remembered serial number, if any, is removed first; then the image is recorded
// as by RecordCardInTable. A SER_0 of FFFF is refused before anything is removed.
RecordOutcome RecordProgrammedCardInTable(Workfile& workfile, const card::CardImage& image);

// Removes the card at CurrentPosition, moving the records above it, the end marker
// included, one slot down; CurrentPosition is not changed. Returns false, changing
// nothing, when there is no card at CurrentPosition: after FindCard that happens only
// in an empty workfile (the caller shows the workfile-empty notice).
bool RemoveCurrentCard(Workfile& workfile);

// Removes the card with this serial number, if it is in the table, and makes the card
// before it current (or the card that followed it, when it was at slot 1). Returns
// whether a card was removed; the caller then shows the card at CurrentPosition and
// saves. When the serial number is absent nothing changes.
bool DeleteCard(Workfile& workfile, std::uint16_t ser0, std::uint16_t ser1);

}  // namespace kb::store
