#pragma once
// The options of a production station: settings that are not the operator's
// per-card choices. They live in Keyburn.ini in the working directory, section
// [station]; the window's front end reads them at start and writes every change at
// once. With advance_serial, auto_program and refuse_recorded_serial off the
// program behaves exactly as without them; the journal only appends its file.

#include <string_view>

namespace kb::app {

struct StationOptions {
  // Manual Entry: after a card was programmed and recorded, SER_0 moves to the
  // next serial number that the open workfile does not hold.
  bool advanceSerial = false;
  // With advanceSerial, in Manual Entry: a blank card that appears in the slot is
  // programmed without a key press.
  bool autoProgram = false;
  // Manual Entry: PROGRAM with a serial number the open workfile holds is refused.
  bool refuseRecordedSerial = false;
  // Every card action and key store attempt is appended to the month's journal.
  bool journal = true;

  friend bool operator==(const StationOptions&, const StationOptions&) = default;
};

inline constexpr std::string_view kStationFileName = "Keyburn.ini";
// Keys in the file, as "section/key".
inline constexpr std::string_view kAdvanceSerialKey = "station/advance_serial";
inline constexpr std::string_view kAutoProgramKey = "station/auto_program";
inline constexpr std::string_view kRefuseRecordedSerialKey = "station/refuse_recorded_serial";
inline constexpr std::string_view kJournalKey = "station/journal";

}  // namespace kb::app
