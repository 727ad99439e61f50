#pragma once
// Saves cut short. A workfile save writes each file's new content into a temporary file
// beside it and then renames it into place (AtomicFile.h); a program that dies between
// the two leaves the temporary file behind. A card is recorded only after the
// programmer has reported it written, so a card such a file holds that the workfile
// lacks (or holds with other words) is a card whose record never reached the workfile.
// Such a file is kept aside under a name of its own and reported, never removed.

#include <filesystem>
#include <string_view>
#include <vector>

#include "store/Workfile.h"

namespace kb::store {

struct LeftoverSave {
  std::filesystem::path file;       // the temporary file that was found
  std::filesystem::path keptAs;     // where it was moved; empty when it could not be
  std::vector<SerialNumber> cards;  // its cards the workfile lacks or holds otherwise;
                                    // empty when the file could not be read
};

// The cards in `bytes` (a workfile's content, whole or cut anywhere) that `table` lacks
// or holds with other words. Whole card lines only: reading stops at the end line, at a
// line that is not a card line, or where the bytes are cut.
[[nodiscard]] std::vector<SerialNumber> CardsNotInTable(std::string_view bytes,
                                                        const Workfile& table);

// Looks for the temporary files of workfile `name`'s main file and backup in `dir`. One
// that holds cards `table` lacks, or that cannot be read, is kept aside as
// "<file>.unsaved" (".unsaved2", ...) and reported; one that holds nothing new is removed,
// as the next save would. Something of that name that is no regular file (a folder, a
// FIFO) is no save's and is left alone. Only the program that holds the workfile's lock
// may call it.
[[nodiscard]] std::vector<LeftoverSave> KeepLeftoverSaves(const std::filesystem::path& dir,
                                                          std::string_view name,
                                                          const Workfile& table);

}  // namespace kb::store
