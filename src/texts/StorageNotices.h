#pragma once
// The messages about files and keys that keep cards from being lost: damaged or held
// workfiles, saves that failed, exits that would lose something, refused names and keys
// nobody chose. Each has a short panel text that fits the message panel, in English,
// Hungarian and German; the long detail (which file, what is wrong, the system's own
// reason) goes to the panel's hint.

#include <string>
#include <string_view>

#include "texts/Language.h"

namespace kb::texts {

enum class StorageNotice {
  WorkfileDamaged,      // no record is taken until another workfile opens
  BackupUsed,           // the main file is damaged; the backup's cards are open
  WorkfileInUse,        // another Keyburn holds the workfile
  RecordsRefused,       // PROGRAM, MODIFY or DELETE while the workfile takes no records
  CardsNotSaved,        // "%d": cards only in memory because a save failed
  ExitLosesCards,       // "%d": a second EXIT leaves without them
  SettingsNotSaved,     // the settings file could not be written
  ExitLosesSettings,    // a second EXIT leaves without writing the settings
  NameRefused,          // a workfile name that breaks the name rule
  DefaultKeysUnusable,  // PROGRAM refused: a key would come from the stand-in key table
  KeysFileReadable,     // HcsKeys.txt can be read by other users
  FileNotWritten,       // another file (journal, new workfile, station options) failed
};

// The panel text in `language`; `number` replaces "%d" (a card count), and the noun
// after it agrees with it ("1 CARD", "2 CARDS"; "1 KARTE", "2 KARTEN"; Hungarian keeps
// the singular after a number). No panel text holds a name: names go to the hint, so
// that every panel text fits.
[[nodiscard]] std::string StorageNoticeText(StorageNotice notice, Language language,
                                            int number = 0);

// What is wrong with a damaged workfile's file, for the panel's hint; `line` replaces
// "%d". Kinds follow store::WorkfileDamage, by name, so texts/ needs no store/ header.
enum class DamageText {
  Unreadable,
  NotAFile,
  TooLarge,
  Cut,
  BadLineEnd,
  OutOfOrder,
  DataAfterEnd,
  TooManyCards,
};

[[nodiscard]] std::string DamageDescription(DamageText damage, Language language, int line);

// Sentences for the panel's hint, after the file names and reasons.
enum class HintSentence {
  DamagedKept,     // "Nothing is recorded into this workfile; open another one."
  MainKeptAs,      // "%s" is where the damaged main file was kept
  InUseElsewhere,  // "It is open in another Keyburn; open another workfile."
  NotSavedRetry,   // "The cards stay in memory; the save is tried again at the next
                   //  card action, OPEN and EXIT."
  ExitAgain,       // "Press EXIT again to leave without them."
  DefaultKeysWhy,  // "The default keys could not be loaded; choose Zero Key or type the
                   //  keys. Reason:"
  KeysFileShared,  // "HcsKeys.txt holds secret keys; make it readable by its owner only."
  NameRule,        // the name rule in a sentence
};

[[nodiscard]] std::string HintText(HintSentence sentence, Language language,
                                   std::string_view file = {});

// Two parts of a hint as one text: `first` (its trailing blanks and line ends dropped)
// is closed with a full stop unless it already ends in '.', '!', '?' or ':', then a
// blank and `second`. An empty part is left out with its separator.
[[nodiscard]] std::string JoinSentences(std::string_view first, std::string_view second);

}  // namespace kb::texts
