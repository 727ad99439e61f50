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
#include <ostream>
#include <string_view>

#include "store/Workfile.h"

namespace kb::store {

void WriteWorkfileCsv(std::ostream& out, const Workfile& workfile, bool withKeys);

// Reads the workfile `name` from `dir` (its main file, else its backup) and writes
// it to `out` as above. A workfile that cannot be read, from either file, gives a
// message on `err` and 1; success gives 0.
[[nodiscard]] int ExportWorkfile(const std::filesystem::path& dir, std::string_view name,
                                 bool withKeys, std::ostream& out, std::ostream& err);

}  // namespace kb::store
