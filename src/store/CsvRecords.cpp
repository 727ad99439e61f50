#include "store/CsvRecords.h"

namespace kb::store {
namespace {

// Reads one record from `text` at `pos`. With `ended`, the record must end in CR LF,
// which is consumed; without, it ends where the text does. nullopt on any fault.
std::optional<CsvRecord> ReadRecord(std::string_view text, std::size_t& pos, bool ended) {
  CsvRecord record;
  std::string field;
  for (;;) {
    if (pos < text.size() && text[pos] == '"') {
      ++pos;
      for (;;) {
        if (pos >= text.size()) return std::nullopt;  // unclosed
        const char c = text[pos++];
        if (c != '"') {
          field += c;
        } else if (pos < text.size() && text[pos] == '"') {
          field += '"';
          ++pos;
        } else {
          break;
        }
      }
    } else {
      while (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n') {
        if (text[pos] == '"') return std::nullopt;
        field += text[pos++];
      }
    }
    record.push_back(std::move(field));
    field.clear();
    if (pos < text.size() && text[pos] == ',') {
      ++pos;
      continue;
    }
    if (!ended) return pos == text.size() ? std::optional(record) : std::nullopt;
    if (text.substr(pos, 2) != "\r\n") return std::nullopt;
    pos += 2;
    return record;
  }
}

}  // namespace

std::optional<CsvRecord> ParseCsvRecord(std::string_view line) {
  std::size_t pos = 0;
  return ReadRecord(line, pos, false);
}

std::optional<std::vector<CsvRecord>> ParseCsvText(std::string_view text) {
  std::vector<CsvRecord> records;
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto record = ReadRecord(text, pos, true);
    if (!record) return std::nullopt;
    records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace kb::store
