#pragma once
// The messages that keep a production batch's records whole, in English, Hungarian and
// German: journal lines that could not be written or a journal that was damaged, what a
// program that died during a card action left behind, and automatic programming that
// stopped until the operator acknowledges it. Panel texts are short enough for the
// message panel; the whole story goes to its hint.

#include <string>
#include <string_view>

#include "texts/Language.h"

namespace kb::texts {

enum class BatchText {
  // --- panel texts ---
  JournalNotSaved,   // "%d": journal lines only in memory
  ExitLosesJournal,  // "%d": a second EXIT leaves without them
  JournalDamaged,    // a journal's first line was not the header; a new file was begun
  UnfinishedCard,    // "%s": the serial number of a card action the program did not finish
  UnsavedCardKept,   // "%s": the serial number of a card only a save cut short held
  ChangeSer0,        // no card is programmed on insertion until SER_0 changes
  // --- sentences for the panel's hint ---
  JournalRetry,      // the lines stay in memory and are written at the next action and EXIT
  JournalKeptAs,     // "%s": where the damaged journal was kept
  UnfinishedAction,  // "%s": the action; it has no result
  UnfinishedCheck,   // what to do about an unfinished card
  UnsavedCards,      // "%s": the serial numbers a save cut short held
  UnsavedKeptAs,     // "%s": where that file was kept; names Modify card in the language
  StopAcknowledge,   // automatic programming waits for F8
  MayHoldSerial,     // a card that read back otherwise may hold the serial: change SER_0
  // --- the words the texts above fill in ---
  ActionProgram,
  ActionModify,
  ActionDelete,
  // --- the acknowledgement that follows the reason in the panel while stopped ---
  StopKey,  // ", F8: GO ON"
};

// Why programming cards on insertion has stopped until the operator acknowledges it.
enum class StopCause {
  None,            // it goes on
  ActionFailed,    // a program failed
  VerifyMismatch,  // a programmed card read back other than it was sent
  SerialRecorded,  // the serial number to program is in the workfile already
  NoSerialAbove,   // no free SER_0 is left above the last one programmed
  NoRegistry,      // the line's serial registry is away: SER_0 cannot move on
  WorkfileFull,    // the workfile holds 50 cards: the next card could not be recorded
  ChangeSer0,      // SER_0 stands on the serial of a card that read back otherwise and
                   // cannot move on by itself
};

// The panel text while stopped: the cause and how to go on, "CARD VERIFY ERROR, F8: GO
// ON"; empty for None.
[[nodiscard]] std::string StopPanelText(StopCause cause, Language language);

// The panel's hint while stopped: what happened (`detail`), what the cause asks of the
// operator, and how to go on.
[[nodiscard]] std::string StopHintText(StopCause cause, std::string_view detail, Language language);

// The text in `language`, "%d" replaced by `number` (the singular form for 1) and "%s"
// by `text`.
[[nodiscard]] std::string BatchTextIn(BatchText text, Language language, int number = 0,
                                      std::string_view value = {});

// A serial number as the panel shows it: SER_1 and SER_0, four hexadecimal digits each,
// "0042 1234".
[[nodiscard]] std::string SerialText(std::string_view ser1, std::string_view ser0);

}  // namespace kb::texts
