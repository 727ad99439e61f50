#pragma once
// The settings file: the operator's choices, the display names of the ten key sources
// and the name of the workfile, kept from one run of the program to the next.
//
// On disk it is 13 lines of single-byte Windows-1250 text, each ended by CR LF:
//   1      record characters 0..29 (the header)
//   2      record characters 30..71
//   3..7   names of the Key1 sources, items 0..4
//   8..12  names of the Key2 sources, items 0..4
//   13     the workfile name
// The start settings are read from "HcsStart.txt", else "HcsStart.bak"; settings are
// saved to "Settings.txt" and then "Settings.bak". The program never writes HcsStart.*.
//
// The record (offsets from 0):
//   0..29  header, never examined, written back as read
//   30     language            accepted "0".."2", else 2 (German)
//   31     serial port         accepted "0".."7", else 0
//   32     source for Key1     accepted "0".."4", else 0
//   33     method for Key1     accepted "0".."4", else 1 ("User1", 5, comes back as Simple)
//   34     source for Key2     accepted "0".."4", else 0
//   35     method for Key2     accepted "0".."3", else 0 (Zero Key)
//   36     data entry mode     accepted "0".."2", else 1 (Manual Entry)
//   37     "Modify All Data"   "1" ticks, anything else clears
//   38     "Auto Chk SER_0"    "1" ticks, anything else clears
//   39     spare, never interpreted, written back as read
//   40..71 eight word texts of four characters: Ens0, Ens1, Edsc, Encw, Ehop, Eres,
//          Eot0, Eot1; each character '0'-'9', 'A'-'F' or 'X' is kept, any other
//          becomes '0' on reading.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/AtomicFile.h"
#include "texts/IdentificationText.h"

namespace kb::store {

inline constexpr std::size_t kSettingsRecordSize = 72;
inline constexpr std::size_t kSettingsHeaderSize = 30;
// Characters 30..38: the seven item indices and the two ticks.
inline constexpr std::size_t kSettingsChoiceCount = 9;

// 72 single-byte characters, held as they stand in the file (not converted).
using SettingsRecord = std::array<char, kSettingsRecordSize>;

// The built-in header: the identification text the programmer device sends.
// The programmer's identification text: the two are the same text.
inline constexpr std::string_view kBuiltInHeader = texts::kIdentificationText;
static_assert(kBuiltInHeader.size() == kSettingsHeaderSize);

// The record used when no start file can be read: the built-in header, then
// "010101100 001X00000000000X0000000000000000".
[[nodiscard]] SettingsRecord BuiltInSettingsRecord();

// Everything a settings file holds. Names are UTF-8.
struct SettingsFileContent {
  SettingsRecord record{};
  std::array<std::string, 5> key1Names;
  std::array<std::string, 5> key2Names;
  std::string workfileName;
};

// Reads the bytes of a start file, character by character:
//  - the next 30 characters become record characters 0..29 exactly as they come (on a
//    short line its CR and LF are taken too and the run goes on into the next line),
//    then the reading skips to just past the next CR and the LF after it, if any;
//  - the next 42 characters become characters 30..71 in the same way, with the same skip;
//  - five lines give the Key1 source names, five lines the Key2 source names;
//  - the next line, cut to 20 characters, gives the workfile name.
// A character position past the end of the bytes reads as 1A hexadecimal; a line past
// the end reads as empty. Every line ends at CR LF, a lone CR or a lone LF, so a file
// with LF line ends reads as one with CR LF. Never fails: every byte sequence, the
// empty one included, gives a content.
[[nodiscard]] SettingsFileContent ReadStartFile(std::string_view bytes);

inline constexpr std::size_t kSettingsFileLines = 13;
// Far above any real settings file (72 record characters, eleven short names); a larger
// file is not a settings file and is never read whole.
inline constexpr std::size_t kMaxSettingsFileBytes = 4096;

// The lines of a text: each ended by CR LF, a lone CR or a lone LF, and a last line
// without an end when text follows the last line end.
[[nodiscard]] std::size_t CountLines(std::string_view bytes);

// Why a start file is not taken.
enum class StartFileFault {
  None,             // it is taken
  Missing,          // there is no such file
  Unreadable,       // it exists but cannot be opened or read
  NotAFile,         // it is no regular file (a folder, a FIFO, a device)
  TooLarge,         // larger than kMaxSettingsFileBytes
  Cut,              // fewer than 13 lines; `line` is the number of lines it has
  Header,           // line 1 is not 30 characters
  RecordLength,     // line 2 is not 42 characters
  RecordCharacter,  // line 2 holds at `column` a character that has no place there
  SourceName,       // a source name line (3 to 12) holds a control character
  WorkfileName,     // line 13 is longer than 20 characters or holds a control character
  TextAfterEnd,     // a line after the 13th holds text
};

struct StartFileCheck {
  StartFileFault fault = StartFileFault::None;
  std::size_t line = 0;    // the line that failed (for Cut: the lines there are)
  std::size_t column = 0;  // RecordCharacter: the character of line 2, counted from 1

  friend bool operator==(const StartFileCheck&, const StartFileCheck&) = default;
};

// Whether the bytes have the form of a settings file, line by line, the first line that
// does not failing:
//   1      30 characters (the header: any characters)
//   2      42 characters: nine choices (language, port, Key1 source and method, Key2
//          source and method, entry mode, the two ticks), each a digit "0".."9"; the
//          spare character (any); then eight words of "0".."9", "A".."F", "X" or a
//          blank (a field being edited is saved with its blank)
//   3..12  the source names: no control characters
//   13     the workfile name: at most 20 characters, no control characters
// and nothing after them but empty lines. Every settings file that Keyburn writes has
// this form, so a copy of Settings.txt always reads; bytes that are not a settings file
// (a few lines of anything) do not, and are not taken as choices. A choice digit outside
// its list (a language 7) is of the form: the file is taken and the choice gets its
// replacement value (see ReplacedChoices), which the start reports.
[[nodiscard]] StartFileCheck CheckStartFile(std::string_view bytes);

// The start settings and where they came from.
struct StartSettings {
  std::optional<SettingsFileContent> content;  // nullopt: the built-in settings apply
  std::string file;                            // the file read: "HcsStart.txt" or "HcsStart.bak"
  // The start files passed over before it (or before the built-in settings), in order,
  // each with the reason: "HcsStart.txt" missing, say.
  std::vector<std::pair<std::string, StartFileCheck>> passedOver;

  // Whether a start file that exists was refused (not merely missing).
  [[nodiscard]] bool Refused() const;
};

// Reads "HcsStart.txt" in `dir`, else "HcsStart.bak": the first of them that can be
// read, is at most kMaxSettingsFileBytes and passes CheckStartFile.
[[nodiscard]] StartSettings LoadStartSettings(const std::filesystem::path& dir);

// The 13 lines of a settings file with CR LF line ends. Names are written in
// Windows-1250; a character it lacks becomes '?'.
[[nodiscard]] std::string WriteSettingsFile(const SettingsFileContent& content);

// Writes "Settings.txt" and then "Settings.bak" in `dir` with identical content, each
// atomically (both are attempted; see WriteMainAndBackup). The error text names every
// file that could not be written.
[[nodiscard]] WriteResult SaveSettingsFiles(const std::filesystem::path& dir,
                                            const SettingsFileContent& content,
                                            const WriteStepHook& hook = {});

// The choices of a record as item indices, tick states and word texts.
struct SettingsChoices {
  int language = 0;        // Clan: 0 English, 1 Magyar, 2 Deutsch
  int port = 0;            // Cpsp: 0..7 = COM1..COM8
  int source1 = 0;         // Cmc1
  int method1 = 0;         // Ckg1
  int source2 = 0;         // Cmc2
  int method2 = 0;         // Ckg2
  int entryMode = 0;       // RGem: 0 Input from File, 1 Manual Entry, 2 Modify Card
  bool modifyAll = false;  // CBma
  bool autoCheck = false;  // CBsn
  // Ens0, Ens1, Edsc, Encw, Ehop, Eres, Eot0, Eot1: four characters each.
  std::array<std::string, 8> words;

  friend bool operator==(const SettingsChoices&, const SettingsChoices&) = default;
};

// Position of each word text in SettingsChoices::words.
namespace settings_word {
inline constexpr int Ser0 = 0;
inline constexpr int Ser1 = 1;
inline constexpr int Discrimination = 2;
inline constexpr int Config = 3;
inline constexpr int Hop = 4;
inline constexpr int Reserved = 5;
inline constexpr int Transport0 = 6;
inline constexpr int Transport1 = 7;
}  // namespace settings_word

// The choices a record stands for, with every unacceptable character replaced by the
// value of the table above.
[[nodiscard]] SettingsChoices DecodeSettings(const SettingsRecord& record);

// A choice character (30..38) that its list does not accept, and what is used instead.
struct ReplacedChoice {
  std::size_t column = 0;  // in line 2, counted from 1: 1 the language .. 9 Auto Chk SER_0
  char character = 0;      // as the record holds it
  int used = 0;            // the item index used; for the two ticks 0, not ticked

  friend bool operator==(const ReplacedChoice&, const ReplacedChoice&) = default;
};

// The column of each choice in line 2, as ReplacedChoice counts it.
namespace settings_column {
inline constexpr std::size_t Language = 1;
inline constexpr std::size_t Port = 2;
inline constexpr std::size_t Source1 = 3;
inline constexpr std::size_t Method1 = 4;
inline constexpr std::size_t Source2 = 5;
inline constexpr std::size_t Method2 = 6;
inline constexpr std::size_t EntryMode = 7;
inline constexpr std::size_t ModifyAll = 8;
inline constexpr std::size_t AutoCheck = 9;
}  // namespace settings_column

// The choices of the record that DecodeSettings replaces, in order. In the record of a
// start file that was taken each of them is a digit.
[[nodiscard]] std::vector<ReplacedChoice> ReplacedChoices(const SettingsRecord& record);

// Writes characters 30..38 and 40..71 of the record from the choices; 0..29 and 39
// stay as they are. An item index 0..15 is written as its hexadecimal digit; any other
// index, -1 (no item selected) included, is written as '0', the first item. Each word
// text gives its first four characters as they stand (an 'X' or a blank included); a
// shorter text is filled up with blanks, which read back as '0'.
void EncodeSettings(SettingsRecord& record, const SettingsChoices& choices);

}  // namespace kb::store
