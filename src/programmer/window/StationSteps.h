#pragma once
// The production station's steps inside the programming run: the journal of every
// card action and key store attempt, the read-back verification after program and
// modify, the session counters, and the options of the station (serials that
// advance, program on insertion, recorded serials refused). The run calls them at
// fixed points; with the options off they change nothing the operator sees unless a
// read-back differs from what was sent, and the journal only appends its file.

#include <string_view>

#include "programmer/PendingAction.h"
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

// The program or modify frame has just been built from the entry fields: notes the
// words sent (and, for a program, the key methods and check values).
void NoteSentWords(app::TKbrn& kbrn);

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

// After RecordProgrammedCard (state 320): with advance_serial, in Manual Entry, SER_0
// moves to the next free serial number, or the top-of-range notice shows.
void AdvanceSerial(app::TKbrn& kbrn, store::RecordOutcome recorded);

// A card appeared in the slot (absent before) and has been read: with advance_serial
// and auto_program, in Manual Entry with PROGRAM ready, a blank card is programmed as
// if PROGRAM had been pressed; any other card gets the blank-card notice.
void ProgramOnInsertion(app::TKbrn& kbrn);

// A CURRENT DATA field's text changed: a verify mark on it is taken away.
void ClearVerifyMark(app::TKbrn& kbrn, int field);

// The key fields' hints: each key's check value in the current language.
void ShowKeyCheckHints(app::TKbrn& kbrn);

}  // namespace kb::programmer
