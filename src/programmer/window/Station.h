#pragma once
// The production station: what the programming run and the window's handlers call, and
// nothing else of it. The station journals every card action and key store attempt,
// verifies a program or modify by the card cycle's read-back, counts the session's
// cards, and keeps the batch rules of its options (serials that advance, program on
// insertion, recorded serials refused). With the options off it changes nothing the
// operator sees unless a read-back differs from what was sent, and the journal only
// appends its file. Its state is the window model's `Station` (app/StationState.h).

#include <cstdint>
#include <optional>

#include "card/CardImage.h"
#include "programmer/ActionOutcome.h"
#include "programmer/Protocol.h"
#include "store/Journal.h"
#include "store/Workfile.h"

namespace kb::app {
class TKbrn;
}

namespace kb::programmer {

// --- the card action or key store the run carries out ---

// An action starts (states 300, 400, 500, 700): the journal entry is opened with what is
// known now. A delete notes the card's remembered serial number. An entry still open
// from an action the run left is written first ("abandoned").
void BeginStationAction(app::TKbrn& kbrn, StationAction action);

// The action's data frame goes to the card next: notes the words sent (program and
// modify; for a program also the key methods and check values) and journals the attempt
// as "started", so that a program that dies before the outcome leaves a trace of a card
// that may have been written.
// `chipWords` are those the frame carries (none for a delete). False, with advance_serial
// or a line, when a program's or modify's line did not reach the journal on the disk or
// (on a line) the outbox: the words are not sent, and the action ends refused ("not sent:
// the journal cannot be written"). A delete goes on whatever the disk says, and so does
// everything without those options.
[[nodiscard]] bool AnnounceSending(app::TKbrn& kbrn,
                                   const std::optional<card::ChipWords>& chipWords);

// The chip words the open program or modify sent to the card; the DATA TO PROGRAM column
// as it stands when none was noted.
[[nodiscard]] card::ChipWords ChipWordsSent(app::TKbrn& kbrn);

// The open action ended as `outcome` says; nothing happens when none is open.
//  - Ok: the programmer reported it done ('S'). A delete or key store is written now;
//    a program or modify waits for the card cycle's read-back (StationCardRead).
//  - Failed: written with its code and text.
//  - Abandoned: the run left it (no card where a read-back was due, a start over, the
//    leave).
// A program or modify already done that fails or is left before its read-back is written
// as "ok" with no verify, and the session counters leave it out.
void EndStationAction(app::TKbrn& kbrn, const ActionOutcome& outcome);

// After RecordProgrammedCard (state 320): notes whether the card went into the
// workfile, which the batch needs once the program's outcome is known.
void NoteRecorded(app::TKbrn& kbrn, store::RecordOutcome recorded);

// A program or modify reported done waits for the card cycle to read its card back (a
// leave waits for it too).
[[nodiscard]] bool ReadBackDue(const app::TKbrn& kbrn);

// --- the card cycle and the idle loop ---

// The card cycle's poll was answered (state 203): an empty slot ends an open action
// (abandoned, or ok without a verify when it was done); a card where there was none is
// new, and the card read next may be programmed on insertion.
void NoteSlotAnswer(app::TKbrn& kbrn, CardPresence presence, bool wasAbsent);

// The card cycle has read the card (state 250): an action done and waiting is verified
// (CARD VERIFY ERROR, marked fields and a beep on a mismatch) and written; then a new
// card is programmed on insertion (ProgramOnInsertion).
void StationCardRead(app::TKbrn& kbrn);

// The idle tick takes PROGRAM. With refuse_recorded_serial, in Manual Entry, a
// serial number the open workfile holds is refused: beep and notice, the request
// is dropped, a journal line is written, and the result is true (nothing to send).
[[nodiscard]] bool RefuseRecordedSerial(app::TKbrn& kbrn);

// The idle tick takes PROGRAM. With advance_serial, in Manual Entry, a serial number the
// full workfile could not take is refused before anything is sent (WORKING FILE IS
// FULL), so that no card is programmed that no workfile records; a card the workfile
// holds may be programmed again (its record is replaced). SER_0 FFFF, which no workfile
// can hold, is refused the same way (SER_0 FFFF CANNOT BE RECORDED).
[[nodiscard]] bool RefuseUnrecordable(app::TKbrn& kbrn);

// The idle tick takes PROGRAM. With advance_serial, in Manual Entry, a serial number that
// a card of an action with no known outcome may hold is refused (SERIAL ALREADY RECORDED,
// the hint says which card), however it came back into the entry fields.
[[nodiscard]] bool RefuseMayHoldSerial(app::TKbrn& kbrn);

// A card appeared in the slot (absent before) and has been read: with advance_serial
// and auto_program, in Manual Entry with PROGRAM ready, a blank card is programmed as
// if PROGRAM had been pressed; any other card gets the blank-card notice. A serial
// number the workfile holds is never programmed this way: programming on insertion
// stops (as after a failed or mismatched card) until AcknowledgeAutoProgramStop.
void ProgramOnInsertion(app::TKbrn& kbrn);

// The run reads its first card, or another workfile was opened: with advance_serial, in
// Manual Entry, a SER_0 that is not above the last card recorded with this SER_1, or
// that the workfile holds, moves to the next free serial number above them, so that a
// restarted station goes on where it stopped instead of programming a serial twice.
void ResumeSerial(app::TKbrn& kbrn);

// --- start-up and the window's handlers ---

// A workfile was opened, and this program holds it: with the journal on, the last
// action of that workfile left "started" by a program that died during it is shown as a
// start notice naming the card's serial number (the journal file, time and what to do in
// the hint), and closed in the journal by a line with the result "interrupted", so that
// it is said once. The card may or may not hold what was sent, and its record may or may
// not be in the workfile. Nothing in the journal is removed or changed.
void ReportUnfinishedAction(app::TKbrn& kbrn);

// Serial numbers sent to a card whose outcome is unknown (see StationState::mayHold):
// whether this one is among them, and noting one.
[[nodiscard]] bool MayHoldSerial(const app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1);
void NoteMayHold(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1);

// Writes the journal lines kept from earlier failures. Returns whether none is left.
bool WriteKeptJournalLines(app::TKbrn& kbrn);

// Appends a journal line of the station's own (a refusal before anything was sent),
// stamped now, when the journal is on; the line's registry records it too.
void WriteStationJournal(app::TKbrn& kbrn, store::JournalEntry entry);

// F8: the operator has seen why programming on insertion stopped; it goes on with the
// next card put into the slot. After a card that read back otherwise, SER_0 still on that
// card's serial number moves to the next free one first (the card may hold it); when it
// cannot, programming on insertion stays stopped until SER_0 has changed.
void AcknowledgeAutoProgramStop(app::TKbrn& kbrn);

}  // namespace kb::programmer
