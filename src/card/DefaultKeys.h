#pragma once
// The ten default manufacturer keys, used when the programmer's own key table
// fails its checksum. They are not part of the program: they come from the text
// file HcsKeys.txt in the working directory (read by store::LoadDefaultKeys).
//
// File form:
//   - lines are separated by LF or CR LF; blanks and tabs around a line are ignored;
//   - empty lines and lines whose first non-blank character is '#' are ignored;
//   - the remaining lines are exactly ten keys, each exactly 16 upper-case
//     hexadecimal digits ('0'-'9', 'A'-'F'), written as a table entry is:
//     characters 1-4 are key word 0 (the least significant), 13-16 word 3;
//   - the first five keys are Key1 list entries 0-4, the next five Key2 list
//     entries 0-4.
// A byte order mark at the start of the file is ignored.
//
// On any fault no table is returned, and `error` holds one English line naming the
// file and, where there is one, the line, e.g.
//   "HcsKeys.txt line 4: expected 16 upper-case hexadecimal digits, found 15 characters".
// The messages never repeat a key's digits.

#include <optional>
#include <string>
#include <string_view>

#include "card/ManufacturerKeyTable.h"

namespace kb::card {

inline constexpr std::string_view kDefaultKeysFile = "HcsKeys.txt";

struct DefaultKeysResult {
  std::optional<ManufacturerKeyTable> table;  // set exactly when the file is good
  std::string error;                          // empty exactly when table is set
};

// Parses the content of a key file; `fileName` only names the file in messages.
[[nodiscard]] DefaultKeysResult ParseDefaultKeys(std::string_view content,
                                                 std::string_view fileName = kDefaultKeysFile);

// Ten keys with comments fit easily; a larger file is not read whole.
inline constexpr std::size_t kMaxDefaultKeysBytes = std::size_t{64} * 1024;

}  // namespace kb::card
