#pragma once
// The production station's steps inside the programming run: the journal of every
// card action and key store attempt, the read-back verification after program and
// modify, the session counters, and the options of the station (serials that
// advance, program on insertion, recorded serials refused). The run calls them at
// fixed points; with the options off they change nothing the operator sees unless a
// read-back differs from what was sent, and the journal only appends its file.

#include <string_view>

#include "programmer/PendingAction.h"
#include "store/Journal.h"
#include "store/Workfile.h"
#include "texts/RunStatusTexts.h"

namespace kb::app {
class TKbrn;
}

namespace kb::programmer {

// An action starts (states 300, 400, 500, 700): the journal entry is opened with
// what is known now. A delete notes the card's remembered serial number. An entry
// still open from an action the run left is written first ("abandoned").
void BeginStationAction(app::TKbrn& kbrn, StationAction action);

// The action's data frame has just been built and goes to the card next: notes the
// words sent (program and modify; for a program also the key methods and check values)
// and journals the attempt as "started", so that a program that dies before the outcome
// leaves a trace of a card that may have been written.
void AnnounceSending(app::TKbrn& kbrn);

// The programmer reported the action done ('S'). A delete or key store is written
// now as "ok"; a program or modify waits for the card cycle's read-back.
void StationActionDone(app::TKbrn& kbrn);

// The action ended without success: `code` and the English `text` make the result
// ("45 SERIAL COMMUNICATION ERROR"). For a program or modify already done, a failure
// of the run before the read-back writes the line as "ok" with no verify, and the
// session counters leave it out. Does nothing when no action is open.
void StationActionFailed(app::TKbrn& kbrn, std::string_view code, std::string_view text);
// The same for a failure given by a run status text: "12 CARD PROGRAM ERROR".
void StationActionFailedWithStatus(app::TKbrn& kbrn, texts::RunStatus status);
// The programmer's data integrity reply: "I Data integrity error, contact ZORVAN".
void StationIntegrityReply(app::TKbrn& kbrn);

// The card cycle has read the card (state 250): an action done and waiting is
// verified (CARD VERIFY ERROR, marked fields and a beep on a mismatch) and written.
void VerifyReadBack(app::TKbrn& kbrn);

// The card cycle found no card where a read-back was due, or the run starts over or
// ends: an open entry is written without a verify (a program or modify already done
// is then neither good nor failed in the session counters).
void CloseStationAction(app::TKbrn& kbrn);

// The idle tick takes PROGRAM. With refuse_recorded_serial, in Manual Entry, a
// serial number the open workfile holds is refused: beep and notice, the request
// is dropped, a journal line is written, and the result is true (nothing to send).
[[nodiscard]] bool RefuseRecordedSerial(app::TKbrn& kbrn);

// After RecordProgrammedCard (state 320): notes whether the card went into the
// workfile. Once the program's outcome is known (the read-back, or none), with
// advance_serial, in Manual Entry, SER_0 moves to the next free serial number above it,
// or the top-of-range notice shows; a card that failed or read back otherwise leaves
// SER_0 where it is.
void NoteRecorded(app::TKbrn& kbrn, store::RecordOutcome recorded);

// The run reads its first card, or another workfile was opened: with advance_serial, in
// Manual Entry, a SER_0 that is not above the last card recorded with this SER_1, or
// that the workfile holds, moves to the next free serial number above them, so that a
// restarted station goes on where it stopped instead of programming a serial twice.
void ResumeSerial(app::TKbrn& kbrn);

// A card appeared in the slot (absent before) and has been read: with advance_serial
// and auto_program, in Manual Entry with PROGRAM ready, a blank card is programmed as
// if PROGRAM had been pressed; any other card gets the blank-card notice. A serial
// number the workfile holds is never programmed this way: programming on insertion
// stops (as after a failed or mismatched card) until AcknowledgeAutoProgramStop.
void ProgramOnInsertion(app::TKbrn& kbrn);

// F8: the operator has seen why programming on insertion stopped; it goes on with the
// next card put into the slot.
void AcknowledgeAutoProgramStop(app::TKbrn& kbrn);

// Appends the entry, stamped now, to the journal when the journal is on, after the
// lines kept from earlier failures; a line that cannot be written is kept and counted in
// the panel (a standing message) until it is.
void WriteJournal(app::TKbrn& kbrn, store::JournalEntry entry);

// Writes the journal lines kept from earlier failures. Returns whether none is left.
bool WriteKeptJournalLines(app::TKbrn& kbrn);

}  // namespace kb::programmer
