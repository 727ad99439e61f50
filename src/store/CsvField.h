#pragma once
// One field of a CSV line as RFC 4180 writes it, for the journal and the export.
//
// A field holding a comma, a quote, CR or LF is enclosed in quotes, its quotes doubled.
// A field that begins with '=', '+', '-', '@', a tab or CR would be taken for a formula
// by a spreadsheet that opens the file (a workfile named "=1+2 Győr"): it gets a
// leading apostrophe and is quoted ("'=1+2 Győr"), so that the spreadsheet shows it as
// text. A program that reads the file as CSV sees the apostrophe as part of the field.

#include <string>
#include <string_view>

namespace kb::store {

[[nodiscard]] std::string CsvField(std::string_view text);

}  // namespace kb::store
