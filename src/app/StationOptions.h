#pragma once
// The options of a production station: settings that are not the operator's
// per-card choices. They live in Keyburn.ini in the working directory, section
// [station]; start-up reads them and the Station window writes every change at
// once. With advance_serial, auto_program and refuse_recorded_serial off and the fixed pace
// the program behaves exactly as without them; the journal only appends its file.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/AtomicFile.h"

namespace kb::app {

// When the run's steps happen (Keyburn.ini's pace: "spec" or "device"). Fixed: every step
// after its fixed delay, as the program always ran. Device: a wait for the programmer's answer becomes a short poll with the
// fixed delay as its deadline, a status text that the next step's own text follows at
// once does not stand, and the slot is polled about every 100 ms. The bytes sent, the
// checks, the records and everything that waits for a person are the same.
enum class Pace { Fixed, Device };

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
  Pace pace = Pace::Fixed;

  // [line]: the serial registry a line of stations shares, an ODBC connection string
  // or a DSN name; empty: this station keeps its serials alone, as it always did.
  std::string registry{};
  // [line] station: this station's name in the registry; empty: the computer's name.
  std::string stationName{};
  // [line] failed_serial=discard: the serial of a failed program is never used again;
  // reuse (the default) gives it back to the registry.
  bool discardFailedSerial = false;

  friend bool operator==(const StationOptions&, const StationOptions&) = default;
};

inline constexpr std::string_view kStationFileName = "Keyburn.ini";
inline constexpr std::string_view kStationSection = "station";
// The keys of the options in the section, as QSettings wrote them.
inline constexpr std::string_view kAdvanceSerialKey = "advance_serial";
inline constexpr std::string_view kAutoProgramKey = "auto_program";
inline constexpr std::string_view kRefuseRecordedSerialKey = "refuse_recorded_serial";
inline constexpr std::string_view kJournalKey = "journal";
inline constexpr std::string_view kPaceKey = "pace";
inline constexpr std::string_view kPaceFixed = "spec";
inline constexpr std::string_view kPaceDevice = "device";
inline constexpr std::string_view kLineSection = "line";
inline constexpr std::string_view kRegistryKey = "registry";
inline constexpr std::string_view kStationNameKey = "station";
inline constexpr std::string_view kFailedSerialKey = "failed_serial";
inline constexpr std::string_view kFailedSerialReuse = "reuse";
inline constexpr std::string_view kFailedSerialDiscard = "discard";

// A larger file is no options file and is not read at all, like the other small
// files of the program.
inline constexpr std::size_t kMaxStationFileBytes = std::size_t{64} * 1024;

// Keyburn.ini in the working directory `workDir`.
[[nodiscard]] std::filesystem::path StationOptionsFile(const std::filesystem::path& workDir);

// What could not be taken from the file. Each option it concerns keeps its default.
struct StationFileProblem {
  enum class Kind {
    BadValue,    // an option's value is not exactly "true" or "false" ("reuse" or "discard",
                 // "spec" or "device")
    UnknownKey,  // a key in [station] or [line] that is no option
    BadLine,     // a line that is neither "[section]" nor "key=value"
  };
  Kind kind = Kind::BadLine;
  std::size_t line = 0;
  std::string key;           // BadValue, UnknownKey
  std::string value;         // BadValue
  bool usedDefault = false;  // BadValue: the default the option keeps

  friend bool operator==(const StationFileProblem&, const StationFileProblem&) = default;
};

struct StationFileRead {
  // TooLarge, Unreadable, NotAFile: every option has its default.
  store::ReadStatus status = store::ReadStatus::Missing;
  StationOptions options;
  std::vector<StationFileProblem> problems;
};

// Reads the options: a missing file, a missing key, and anything listed in `problems`
// give the option its default. Only "true" and "false" are values, as QSettings
// writes them; "yes", "1", "TRUE" and the like are problems, not guesses.
[[nodiscard]] StationFileRead ReadStationOptions(const std::filesystem::path& file);

// Replaces the file with the [station] section holding every option (pace only when it
// is device), and the [line] section when a registry is given, and nothing else: lines of
// other sections and keys that are no options are not written back. Without a registry
// and at the fixed pace the file is exactly as before there were lines of stations.
[[nodiscard]] store::WriteResult WriteStationOptions(const std::filesystem::path& file,
                                                     const StationOptions& options,
                                                     const store::WriteStepHook& hook = {});

// Whether a file of options read so was not read at all (too large, unreadable, no
// regular file): what it holds is not known, so it is never written over.
[[nodiscard]] bool StationFileNotRead(store::ReadStatus status);

struct StationFileWrite {
  store::WriteResult written;
  // Where the file that had not been read is kept; empty when none was kept.
  std::filesystem::path keptAs;
};

// Writes the options as WriteStationOptions does. With `keepFirst` (the file was not
// read), the file is first kept aside byte for byte, as a damaged workfile is:
// "Keyburn.ini.damaged" (".damaged2", ...); when it cannot be kept nothing is written.
// A file that is gone by then is simply written.
[[nodiscard]] StationFileWrite ReplaceStationOptions(const std::filesystem::path& file,
                                                     const StationOptions& options, bool keepFirst,
                                                     const store::WriteStepHook& hook = {});

}  // namespace kb::app
