#pragma once
// The run-wide values of the programming run: one instance, held by the main
// window model for the whole life of the program.

#include <cstdint>

namespace kb::programmer {

// What the card slot last reported: the answer byte to the poll command. A byte
// that is neither letter is kept as it came (the run then stops with an error).
enum class CardStatus : char {
  Unknown = ' ',  // before the first report of a run, and once the key table store answered
  Present = 'Y',
  Absent = 'N',
};

// The operator's request, taken by the idle loop.
enum class Request : char {
  None = 'R',
  Program = 'P',
  Modify = 'M',
  Delete = 'D',
  Exit = 'X',  // store the edited key table, then close
};

struct RunValues {
  int State = 100;  // the state the next tick of Tsht executes
  CardStatus SlotStatus = CardStatus::Unknown;
  Request PendingRequest = Request::None;
  unsigned char Reply = 0;  // the last result byte after a program or store command
  int InitErrorCode = 0;    // shown by the initialisation halt as a status text
  bool FirstCard = false;   // set once the run has read its first card
  bool KeysEdited = false;  // the manufacturer key table was edited by the operator
  // Leaving was asked for while a card action was under way: the run leaves once the
  // action has ended, its card is recorded and, after a program or modify, read back.
  bool ExitPending = false;
  // A leave was refused because something would be lost (unsaved cards, settings); the
  // next one goes ahead.
  bool ExitWarned = false;

  // A wait for the programmer's answer at the device's pace: the state that polls for
  // it (0: none), the clock time by which a fixed delay would have read it, and the
  // bytes of it read so far.
  int ReplyWaitState = 0;
  std::int64_t ReplyDueAtMs = 0;
  int ReplyBytesRead = 0;
  // When the idle loop last counted down a standing notice at the device's pace.
  std::int64_t NoticeTickAtMs = 0;
};

}  // namespace kb::programmer
