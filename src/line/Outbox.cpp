#include "line/Outbox.h"

#include <algorithm>
#include <charconv>
#include <random>

#include "store/CsvField.h"
#include "store/CsvRecords.h"
#include "store/DiskName.h"

namespace kb::line {
namespace {

constexpr std::string_view kLastPrefix = "last_seq=";
constexpr std::string_view kReservedPrefix = "reserved=";
constexpr std::string_view kIdPrefix = "id=";

std::string NewId() {
  std::random_device random;
  std::string id;
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) id += kDigits[random() % 16];
  return id;
}
constexpr std::size_t kMaxOutboxBytes = std::size_t{64} * 1024 * 1024;

std::optional<std::int64_t> Number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::optional<std::uint16_t> Word(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size() || text.size() != 4)
    return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// "0042:1230 0042:1231" as serials; nullopt when it is not of that form.
std::optional<std::vector<Serial>> ReservedList(std::string_view text) {
  std::vector<Serial> serials;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view item = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
    const auto ser1 = Word(item.substr(0, 4));
    const auto ser0 = item.size() == 9 && item[4] == ':' ? Word(item.substr(5)) : std::nullopt;
    if (!ser1 || !ser0) return std::nullopt;
    serials.push_back({*ser0, *ser1});
  }
  return serials;
}

std::string WordText(std::uint16_t word) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  for (int i = 3; i >= 0; --i, word = static_cast<std::uint16_t>(word >> 4))
    text[static_cast<std::size_t>(i)] = kDigits[word & 0xF];
  return text;
}

}  // namespace

void Outbox::Load(const std::filesystem::path& workDir, const store::WriteStepHook& hook) {
  Read(workDir);
  if (id_.empty() && problem_.empty()) {
    id_ = NewId();
    (void)Write(hook);
  }
}

void Outbox::Read(const std::filesystem::path& workDir) {
  file_ = workDir / std::string(kOutboxFileName);
  waiting_.clear();
  reserved_.clear();
  id_.clear();
  last_ = 0;
  problem_.clear();
  persisted_ = true;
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
  std::size_t recordsAt = firstEnd + 2;
  if (text.substr(recordsAt).starts_with(kIdPrefix)) {
    const std::size_t end = text.find("\r\n", recordsAt);
    if (end == std::string_view::npos) return bad();
    id_ =
        std::string(text.substr(recordsAt + kIdPrefix.size(), end - recordsAt - kIdPrefix.size()));
    if (id_.empty() || id_.find_first_of(",\"") != std::string::npos) return bad();
    recordsAt = end + 2;
  }
  if (text.substr(recordsAt).starts_with(kReservedPrefix)) {
    const std::size_t end = text.find("\r\n", recordsAt);
    if (end == std::string_view::npos) return bad();
    const auto reserved = ReservedList(
        text.substr(recordsAt + kReservedPrefix.size(), end - recordsAt - kReservedPrefix.size()));
    if (!reserved) return bad();
    reserved_ = *reserved;
    recordsAt = end + 2;
  }
  const auto records = store::ParseCsvText(text.substr(recordsAt));
  if (!last || !records) return bad();
  last_ = *last;
  for (const store::CsvRecord& record : *records) {
    const auto seq = record.empty() ? std::nullopt : Number(record[0]);
    if (record.size() != 14 || !seq) return bad();
    Attempt attempt;
    attempt.seq = *seq;
    attempt.time = record[1];
    attempt.entry = store::JournalEntryFromColumns(std::span(record).subspan(2));
    last_ = std::max(last_, attempt.seq);
    waiting_.push_back(std::move(attempt));
  }
}

store::WriteResult Outbox::Add(store::JournalEntry entry, std::int64_t atLeast,
                               const store::WriteStepHook& hook) {
  Attempt attempt;
  last_ = std::max(last_, atLeast) + 1;
  attempt.seq = last_;
  attempt.time = store::IsoLocalTime(entry.time, entry.utcOffsetMinutes);
  attempt.entry = std::move(entry);
  waiting_.push_back(std::move(attempt));
  return Write(hook);
}

store::WriteResult Outbox::Sent(std::size_t count, const store::WriteStepHook& hook) {
  waiting_.erase(waiting_.begin(),
                 waiting_.begin() + static_cast<std::ptrdiff_t>(std::min(count, waiting_.size())));
  return Write(hook);
}

store::WriteResult Outbox::Retry(const store::WriteStepHook& hook) {
  if (persisted_) return {};
  return Write(hook);
}

store::WriteResult Outbox::NoteReserved(Serial serial, const store::WriteStepHook& hook) {
  if (std::find(reserved_.begin(), reserved_.end(), serial) != reserved_.end()) return {};
  reserved_.push_back(serial);
  return Write(hook);
}

store::WriteResult Outbox::ForgetReserved(const std::vector<Serial>& serials,
                                          const store::WriteStepHook& hook) {
  const auto before = reserved_.size();
  std::erase_if(reserved_, [&serials](const Serial& held) {
    return std::find(serials.begin(), serials.end(), held) != serials.end();
  });
  if (reserved_.size() == before) return {};
  return Write(hook);
}

store::WriteResult Outbox::Write(const store::WriteStepHook& hook) {
  // A file this program could not read is not replaced: it may hold what it needs.
  if (!problem_.empty()) return {problem_};
  std::string text = std::string(kLastPrefix) + std::to_string(last_) + "\r\n";
  if (!id_.empty()) text += std::string(kIdPrefix) + id_ + "\r\n";
  if (!reserved_.empty()) {
    text += kReservedPrefix;
    for (std::size_t i = 0; i < reserved_.size(); ++i)
      text += (i == 0 ? "" : " ") + WordText(reserved_[i].ser1) + ':' + WordText(reserved_[i].ser0);
    text += "\r\n";
  }
  for (const Attempt& attempt : waiting_) {
    // The journal's line with the number before it.
    store::JournalEntry entry = attempt.entry;
    std::string line = store::FormatJournalLine(entry);
    // The time column is the attempt's own text.
    line = line.substr(line.find(','));
    text += std::to_string(attempt.seq) + ',' + store::CsvField(attempt.time) + line;
  }
  store::WriteResult written = store::WriteFileAtomically(file_, text, hook);
  persisted_ = written.Ok();
  return written;
}

}  // namespace kb::line
