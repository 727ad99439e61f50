#pragma once
// One field of a CSV line as RFC 4180 writes it, for the journal and the export: a
// field holding a comma, a quote, CR or LF is enclosed in quotes, its quotes doubled.

#include <string>
#include <string_view>

namespace kb::store {

[[nodiscard]] std::string CsvField(std::string_view text);

}  // namespace kb::store
