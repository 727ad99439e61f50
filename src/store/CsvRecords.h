#pragma once
// Reading CSV text back as RFC 4180 defines it: records ended by CR LF, fields separated
// by commas, a field in double quotes may hold commas, CR, LF and doubled quotes. Used to
// read the journal's own lines back; strict, so that a torn or mangled file shows as such
// instead of being read some other way.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb::store {

using CsvRecord = std::vector<std::string>;

// The fields of one record, `line` without its CR LF; nullopt when the line is not one
// record (a bare CR or LF outside quotes, a quote inside an unquoted field, an unclosed
// quote, something after a closing quote other than a comma).
[[nodiscard]] std::optional<CsvRecord> ParseCsvRecord(std::string_view line);

// Every record of `text`, which must be whole records each ended by CR LF (or be empty);
// nullopt otherwise.
[[nodiscard]] std::optional<std::vector<CsvRecord>> ParseCsvText(std::string_view text);

}  // namespace kb::store
