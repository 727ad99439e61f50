#include "line/Outbox.h"

#include <algorithm>
#include <charconv>

#include "store/CsvField.h"
#include "store/CsvRecords.h"
#include "store/DiskName.h"

namespace kb::line {
namespace {

constexpr std::string_view kLastPrefix = "last_seq=";
constexpr std::size_t kMaxOutboxBytes = std::size_t{64} * 1024 * 1024;

std::optional<std::int64_t> Number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

void Outbox::Load(const std::filesystem::path& workDir) {
  file_ = workDir / std::string(kOutboxFileName);
  waiting_.clear();
  last_ = 0;
  problem_.clear();
  const store::ReadResult read = store::ReadFileUpTo(file_, kMaxOutboxBytes);
  if (read.status == store::ReadStatus::Missing) return;
  if (read.status == store::ReadStatus::NotAFile) {
    problem_ = store::PathText(file_) + ": not a regular file; it is left as it is";
    return;
  }
  const auto bad = [this]() {
    problem_ = store::PathText(file_) + ": not an outbox of this program; it is left as it is";
    waiting_.clear();
  };
  if (read.status != store::ReadStatus::Read) return bad();
  const std::string_view text = read.bytes;
  const std::size_t firstEnd = text.find("\r\n");
  if (firstEnd == std::string_view::npos || !text.starts_with(kLastPrefix)) return bad();
  const auto last = Number(text.substr(kLastPrefix.size(), firstEnd - kLastPrefix.size()));
  const auto records = store::ParseCsvText(text.substr(firstEnd + 2));
  if (!last || !records) return bad();
  last_ = *last;
  for (const store::CsvRecord& record : *records) {
    const auto seq = record.empty() ? std::nullopt : Number(record[0]);
    if (record.size() != 14 || !seq) return bad();
    Attempt attempt;
    attempt.seq = *seq;
    attempt.time = record[1];
    store::JournalEntry& e = attempt.entry;
    e.action = record[2];
    e.result = record[3];
    e.verify = record[4];
    e.ser0 = record[5];
    e.ser1 = record[6];
    e.config = record[7];
    e.key1Method = record[8];
    e.key2Method = record[9];
    e.key1Check = record[10];
    e.key2Check = record[11];
    e.workfile = record[12];
    e.port = record[13];
    last_ = std::max(last_, attempt.seq);
    waiting_.push_back(std::move(attempt));
  }
}

store::WriteResult Outbox::Add(store::JournalEntry entry, std::int64_t atLeast) {
  Attempt attempt;
  last_ = std::max(last_, atLeast) + 1;
  attempt.seq = last_;
  attempt.time = store::IsoLocalTime(entry.time, entry.utcOffsetMinutes);
  attempt.entry = std::move(entry);
  waiting_.push_back(std::move(attempt));
  return Write();
}

store::WriteResult Outbox::Sent(std::size_t count) {
  waiting_.erase(waiting_.begin(),
                 waiting_.begin() + static_cast<std::ptrdiff_t>(std::min(count, waiting_.size())));
  return Write();
}

store::WriteResult Outbox::Write() {
  // A file this program could not read is not replaced: it may hold what it needs.
  if (!problem_.empty()) return {problem_};
  std::string text = std::string(kLastPrefix) + std::to_string(last_) + "\r\n";
  for (const Attempt& attempt : waiting_) {
    // The journal's line with the number before it.
    store::JournalEntry entry = attempt.entry;
    std::string line = store::FormatJournalLine(entry);
    // The time column is the attempt's own text.
    line = line.substr(line.find(','));
    text += std::to_string(attempt.seq) + ',' + store::CsvField(attempt.time) + line;
  }
  return store::WriteFileAtomically(file_, text);
}

}  // namespace kb::line
