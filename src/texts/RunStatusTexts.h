#pragma once
// The run status texts: what the programming run shows in the message panel as
// it steps through its states, by run status number 0 to 30 (6 is not used).
// Numbers 0 and 5 are three blanks, which clear the panel; 25 and 26 read the
// same, and so do 27 and 28.

#include <string_view>

#include "texts/Language.h"

namespace kb::texts {

// The run status texts by name; the value is the text's number.
enum class RunStatus {
  Clear = 0,
  InitialisingPort = 1,
  InitialisationOk = 2,
  ReadingCard = 3,
  InsertCard = 4,
  CardInserted = 5,  // clears the panel as Clear does
  SendingData = 7,
  SavingData = 8,
  SavingError = 9,
  ProgrammingCard = 10,
  ProgramOk = 11,
  ProgramError = 12,
  DeletingCard = 13,
  DeleteOk = 14,
  DeleteError = 15,
  ModifyingCard = 16,
  ModifyOk = 17,
  ModifyError = 18,
  WrongTransportCode = 19,
  SystemCallFailed = 20,  // "Uncompatible WINDOWS program"
  ConnectionOrPowerError = 21,
  ConnectionError = 22,
  SerialPortError = 23,
  WrongOrNoProgrammer = 24,
  UnknownProgrammer = 25,
  UnknownProtocolVersion = 26,
  CommunicationError = 27,
  KeyTableCommunicationError = 28,
  DataReadError = 29,
  PortInUse = 30,
};

// The text of `number` in `language`. Any number without a text (6, negative,
// above 30) gives an empty view; the run never asks for one, and an empty view
// lets a caller tell a bad number from the clearing texts 0 and 5.
[[nodiscard]] std::string_view RunStatusText(int number, Language language);

[[nodiscard]] inline std::string_view RunStatusText(RunStatus status, Language language) {
  return RunStatusText(static_cast<int>(status), language);
}

// The initialisation error codes (20..30) are the numbers of the status texts that
// name them, so the initialisation halt shows the text of its code.
[[nodiscard]] constexpr RunStatus InitErrorStatus(int code) { return static_cast<RunStatus>(code); }

}  // namespace kb::texts
