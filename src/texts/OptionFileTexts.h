#pragma once
// The start's messages about the files of options: a start settings file that was
// not taken (and which file or settings were used instead) or that was taken with
// choices outside their lists, and Keyburn.ini values that could not be taken. A short panel text in English, Hungarian and German, and
// sentences for the panel's hint that name the file, the line and why.

#include <cstddef>
#include <string>
#include <string_view>

#include "texts/Language.h"

namespace kb::texts {

enum class OptionFileNotice {
  StartFileBackupUsed,    // HcsStart.txt refused, HcsStart.bak read
  StartFileDefaultsUsed,  // no start file taken, a start file refused: built-in settings
  StartFileChecked,       // a start file ("%s") taken, some of its choices replaced
  StationFileNotRead,     // Keyburn.ini too large, unreadable or no regular file: every
                          // option its default
  StationFileChecked,     // Keyburn.ini read, some of its lines not taken
  StationFileKept,        // Keyburn.ini not read at start, kept aside before a new one
};

// `file` is the start file a notice names.
[[nodiscard]] std::string OptionFileNoticeText(OptionFileNotice notice, Language language,
                                               std::string_view file = {});

// Why a start file was not taken. Kinds follow store::StartFileFault by name, so that
// texts/ needs no store/ header.
enum class StartFileText {
  Missing,
  Unreadable,
  NotAFile,
  TooLarge,
  Cut,              // `number`: the lines the file has
  Header,           // line 1
  RecordLength,     // line 2
  RecordCharacter,  // line 2, `column`
  SourceName,       // `number`: the line
  WorkfileName,     // line 13
  TextAfterEnd,     // `number`: the line
};

// "line 2, character 4 is not a value Keyburn writes there", in `language`.
[[nodiscard]] std::string StartFileDescription(StartFileText text, Language language,
                                               std::size_t number = 0, std::size_t column = 0);

// A choice of a start file that was taken but whose digit is outside its list.
enum class ReplacedChoiceText {
  OutsideList,  // the item `used` is taken instead
  NotTicked,    // a tick neither 0 nor 1: the box `used` stays clear
  User1,        // Key1's method User1, which a start does not take: `used` instead
};

// "line 2, character 1 (7) is outside its list: Deutsch is used", in `language`.
// `used` is the name of what is used, as the window shows it.
[[nodiscard]] std::string ReplacedChoiceDescription(ReplacedChoiceText text, Language language,
                                                    std::size_t column, char digit,
                                                    std::string_view used);

// "HcsStart.bak is used instead." or "The built-in settings are used."
[[nodiscard]] std::string StartFileUsedSentence(bool backup, Language language);

// What could not be taken from Keyburn.ini. Kinds follow app::StationFileProblem and
// the whole file's read status.
enum class StationFileText {
  TooLarge,
  Unreadable,
  NotAFile,
  BadValue,        // line, key, value, and the value the option keeps
  UnknownKey,      // line, key
  BadLine,         // line
  BadChoice,       // line, key, value: failed_serial is neither reuse nor discard
  BadPace,         // line, key, value: pace is neither spec nor device
  KeptAtChange,    // after TooLarge, Unreadable, NotAFile: what the Station window will do
  KeptAs,          // `keeps`: where the Station window kept the file it had not read
  NewFileWritten,  // and then wrote its own
};

// A sentence for the hint: "Keyburn.ini line 3: auto_program=yes is neither true nor
// false; auto_program stays false." Key and value are quoted as they stand in the file.
[[nodiscard]] std::string StationFileSentence(StationFileText text, Language language,
                                              std::size_t line = 0, std::string_view key = {},
                                              std::string_view value = {},
                                              std::string_view keeps = {});

}  // namespace kb::texts
