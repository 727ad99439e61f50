#pragma once
// A workfile as CSV, for production records and other tools: a header line, then
// one line per card in workfile order, RFC 4180 with CR LF line ends, every field
// written by CsvField. Columns:
//   ser0, ser1, config, usr0, usr1, usr2, usr3, discrimination: four hexadecimal
//     digits each;
//   date: YYYY-MM-DD, time: hh:mm:ss (the stamp of programming);
//   and only when the keys are asked for, since they are key material:
//     transport_code: eight hexadecimal digits, word 1 first (the 32-bit code, which is
//       Key2's words 2 and 3);
//     key1, key2: sixteen hexadecimal digits, word 3 first (the 64-bit key).

#include <filesystem>
#include <functional>
#include <ostream>
#include <string_view>
#include <system_error>

#include "store/Workfile.h"

namespace kb::store {

void WriteWorkfileCsv(std::ostream& out, const Workfile& workfile, bool withKeys);

// Where the export goes: takes the whole CSV text at once and writes all of it, or
// gives the system's reason why it could not.
using ExportOutput = std::function<std::error_code(std::string_view csv)>;

// Writes all of `bytes` to the process's standard output (descriptor 1), unbuffered, so
// that a failure (output closed, a full disk) is seen with its reason. A program entry
// on a system that translates line ends on descriptor 1 puts it into binary mode first.
[[nodiscard]] std::error_code WriteToStandardOutput(std::string_view bytes);

// Reads the workfile `name` from `dir` and hands it to `out` as above. Returns 0 when it
// was written whole, else 1. Messages go to `err`, in English, each line beginning
// "keyburn: ":
//  - a name that is not a workfile name says why (a name given with ".kbw" or ".bak"
//    is shown without it), and nothing is read;
//  - when the main file is missing or damaged and the backup is whole, the backup is
//    exported and a line says so, naming the main file and what is wrong with it;
//  - when neither file is whole, a line for each file says where it is and what is
//    wrong (missing, cannot be read, too large, cut off in line 3, ...), and nothing
//    is written to `out`;
//  - when `out` fails, a line names standard output and the reason.
[[nodiscard]] int ExportWorkfile(const std::filesystem::path& dir, std::string_view name,
                                 bool withKeys, const ExportOutput& out, std::ostream& err);

}  // namespace kb::store
