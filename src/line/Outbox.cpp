#include "line/Outbox.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <numeric>
#include <random>
#include <span>

#include "store/CsvField.h"
#include "store/DiskName.h"
#include "store/FileCalls.h"

namespace kb::line {
namespace {

namespace calls = store::file_calls;

constexpr std::string_view kLastPrefix = "last_seq=";
constexpr std::string_view kIdPrefix = "id=";
constexpr std::string_view kReservedPrefix = "reserved=";
constexpr std::string_view kReleasedPrefix = "released=";
constexpr std::string_view kSentPrefix = "sent=";
constexpr std::string_view kLineEnd = "\r\n";
// An attempt's record: the number, the time, the journal's other twelve columns.
constexpr std::size_t kAttemptColumns = 14;
// The bytes of the shortest attempt's line: a number, the time (25), "delete", "ok", the
// commas and CR LF.
constexpr std::size_t kShortestAttempt = 48;

std::string NewId() {
  std::random_device random;
  std::string id;
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) id += kDigits[random() % 16];
  return id;
}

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

// "reserved=0042:1230 0042:1231" with its CR LF.
std::string SerialsLine(std::string_view prefix, const std::vector<Serial>& serials) {
  std::string line(prefix);
  for (std::size_t i = 0; i < serials.size(); ++i)
    line += (i == 0 ? "" : " ") + WordText(serials[i].ser1) + ':' + WordText(serials[i].ser0);
  line += kLineEnd;
  return line;
}

// The attempt's record: the journal's line with the number before it, and the attempt's
// own text in the time column.
std::string AttemptLine(const Attempt& attempt) {
  const std::string line = store::FormatJournalLine(attempt.entry);
  return std::to_string(attempt.seq) + ',' + store::CsvField(attempt.time) +
         line.substr(line.find(','));
}

// How a line of the file reads.
enum class Piece {
  Whole,  // a line and its CR LF
  Cut,    // the start of a line, running to the end of the file: what a kill leaves of
          // an append. It holds no LF: no field does.
  Bad,    // anything else
};

// The end of the file from `start` on is a cut line, unless it holds an LF.
Piece CutUnlessLf(std::string_view text, std::size_t start) {
  return text.find('\n', start) == std::string_view::npos ? Piece::Cut : Piece::Bad;
}

// Reads the CSV record at `pos` into `fields`, unquoted; when it is Whole, `pos` moves past
// its CR LF. When it is Cut, `fields` holds the fields that were followed by a comma.
Piece ReadRecord(std::string_view text, std::size_t& pos, std::vector<std::string>& fields) {
  const std::size_t start = pos;
  fields.clear();
  std::string field;
  for (;;) {
    if (text[pos] == '"') {
      for (++pos;;) {
        if (pos >= text.size()) return CutUnlessLf(text, start);
        const char c = text[pos++];
        if (c != '"') {
          field += c;
        } else if (pos >= text.size()) {
          return CutUnlessLf(text, start);  // closed, or the first of a doubled quote
        } else if (text[pos] == '"') {
          field += '"';
          ++pos;
        } else {
          break;
        }
      }
    } else {
      const std::size_t end = text.find_first_of(",\r\n\"", pos);
      if (end == std::string_view::npos) return CutUnlessLf(text, start);
      if (text[end] == '"') return Piece::Bad;
      field.append(text.substr(pos, end - pos));
      pos = end;
    }
    fields.push_back(std::move(field));
    field.clear();
    if (text[pos] == ',') {
      if (++pos >= text.size()) return CutUnlessLf(text, start);
      continue;
    }
    if (text[pos] != '\r') return Piece::Bad;  // a bare LF, or more after a closing quote
    if (pos + 1 >= text.size()) return CutUnlessLf(text, start);
    if (text[pos + 1] != '\n') return Piece::Bad;
    pos += 2;
    return Piece::Whole;
  }
}

// Whether `rest`, the end of the file without a CR LF, is the start of a marker line.
bool MarkerStart(std::string_view rest) {
  static constexpr std::string_view kListCharacters = "0123456789ABCDEFabcdef: ";
  const std::pair<std::string_view, std::string_view> markers[] = {
      {kSentPrefix, "0123456789"},
      {kReservedPrefix, kListCharacters},
      {kReleasedPrefix, kListCharacters},
  };
  for (const auto& [prefix, characters] : markers) {
    if (prefix.starts_with(rest)) return true;
    if (!rest.starts_with(prefix)) continue;
    std::string_view value = rest.substr(prefix.size());
    if (value.ends_with('\r')) value.remove_suffix(1);
    return value.find_first_not_of(characters) == std::string_view::npos;
  }
  return false;
}

// Reads the marker line at `pos` into `line`, without its CR LF; when it is Whole, `pos`
// moves past it.
Piece ReadMarker(std::string_view text, std::size_t& pos, std::string_view& line) {
  const std::size_t end = text.find(kLineEnd, pos);
  if (end == std::string_view::npos) return MarkerStart(text.substr(pos)) ? Piece::Cut : Piece::Bad;
  line = text.substr(pos, end - pos);
  pos = end + kLineEnd.size();
  return Piece::Whole;
}

}  // namespace

void Outbox::Load(const std::filesystem::path& workDir, const store::WriteStepHook& hook) {
  const bool cut = Read(workDir);
  if (!problem_.empty()) return;
  if (id_.empty())
    id_ = NewId();
  else if (!cut)
    return;
  // Written whole: the cut line is gone before anything is appended after it.
  (void)Rewrite(hook);
}

bool Outbox::Read(const std::filesystem::path& workDir) {
  file_ = workDir / std::string(kOutboxFileName);
  waiting_.clear();
  lineBytes_.clear();
  waitingBytes_ = 0;
  reserved_.clear();
  id_.clear();
  last_ = 0;
  problem_.clear();
  persisted_ = true;
  onDiskThrough_ = 0;
  fileBytes_ = 0;
  fileLines_ = 0;
  const store::ReadResult read = store::ReadFileUpTo(file_, kOutboxMaxBytes);
  if (read.status == store::ReadStatus::Missing) return false;
  if (read.status == store::ReadStatus::NotAFile) {
    problem_ = store::PathText(file_) + ": not a regular file; it is left as it is";
    return false;
  }
  if (read.status == store::ReadStatus::TooLarge) {
    problem_ = store::PathText(file_) + ": larger than " + std::to_string(kOutboxMaxBytes >> 20) +
               " MiB; it is left as it is";
    return false;
  }
  const auto bad = [this]() {
    problem_ = store::PathText(file_) + ": not an outbox of this program; it is left as it is";
    waiting_.clear();
    lineBytes_.clear();
    waitingBytes_ = 0;
    return false;
  };
  if (read.status != store::ReadStatus::Read) return bad();
  std::string_view text = read.bytes;
  fileBytes_ = text.size();
  // A power cut may leave zeros where the line being appended was to go; no line holds one.
  bool cut = false;
  while (text.ends_with('\0')) {
    text.remove_suffix(1);
    cut = true;
  }

  const std::size_t firstEnd = text.find(kLineEnd);
  if (firstEnd == std::string_view::npos || !text.starts_with(kLastPrefix)) return bad();
  const auto last = Number(text.substr(kLastPrefix.size(), firstEnd - kLastPrefix.size()));
  if (!last) return bad();
  last_ = *last;
  std::size_t pos = firstEnd + kLineEnd.size();
  if (text.substr(pos).starts_with(kIdPrefix)) {
    const std::size_t end = text.find(kLineEnd, pos);
    if (end == std::string_view::npos) return bad();
    id_ = std::string(text.substr(pos + kIdPrefix.size(), end - pos - kIdPrefix.size()));
    if (id_.empty() || id_.find_first_of(",\"") != std::string::npos) return bad();
    pos = end + kLineEnd.size();
  }

  // Every attempt numbered up to this has reached the registry.
  std::int64_t sentUpTo = 0;
  const auto mark = [this, &sentUpTo](std::string_view line) {
    if (line.starts_with(kSentPrefix)) {
      const auto seq = Number(line.substr(kSentPrefix.size()));
      if (seq) sentUpTo = std::max(sentUpTo, *seq);
      return seq.has_value();
    }
    const bool made = line.starts_with(kReservedPrefix);
    if (!made && !line.starts_with(kReleasedPrefix)) return false;
    const auto serials =
        ReservedList(line.substr(made ? kReservedPrefix.size() : kReleasedPrefix.size()));
    if (!serials) return false;
    for (const Serial& serial : *serials) {
      const auto held = std::find(reserved_.begin(), reserved_.end(), serial);
      if (made && held == reserved_.end()) reserved_.push_back(serial);
      if (!made && held != reserved_.end()) reserved_.erase(held);
    }
    return true;
  };
  // Room for as many attempts as the file has lines, so that they are not moved as they
  // come; no attempt's line is shorter than kShortestAttempt, whatever a damaged file holds.
  const auto lines = static_cast<std::size_t>(
      std::count(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end(), '\n'));
  waiting_.reserve(std::min(lines, text.size() / kShortestAttempt));
  lineBytes_.reserve(waiting_.capacity());
  std::vector<std::string> fields;
  while (pos < text.size()) {
    const std::size_t start = pos;
    Piece piece = Piece::Bad;
    if (text[pos] >= '0' && text[pos] <= '9') {
      piece = ReadRecord(text, pos, fields);
      const auto seq = fields.empty() ? std::nullopt : Number(fields[0]);
      if (piece == Piece::Whole) {
        if (fields.size() != kAttemptColumns || !seq) return bad();
        Attempt attempt;
        attempt.seq = *seq;
        attempt.time = std::move(fields[1]);
        attempt.entry = store::JournalEntryFromColumns(std::span(fields).subspan(2));
        waiting_.push_back(std::move(attempt));
        lineBytes_.push_back(pos - start);
      }
      // The number of a cut attempt may have been seen elsewhere: it is not given again.
      if (seq) last_ = std::max(last_, *seq);
    } else {
      std::string_view line;
      piece = ReadMarker(text, pos, line);
      if (piece == Piece::Whole && !mark(line)) return bad();
    }
    if (piece == Piece::Bad) return bad();
    if (piece == Piece::Cut) {
      cut = true;
      break;
    }
    ++fileLines_;
  }

  // The attempts sent leave; those that wait keep their order.
  last_ = std::max(last_, sentUpTo);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < waiting_.size(); ++i) {
    if (waiting_[i].seq <= sentUpTo) continue;
    if (kept != i) {
      waiting_[kept] = std::move(waiting_[i]);
      lineBytes_[kept] = lineBytes_[i];
    }
    waitingBytes_ += lineBytes_[kept];
    ++kept;
  }
  waiting_.resize(kept);
  lineBytes_.resize(kept);
  if (kept < waiting_.capacity() / 2) {
    waiting_.shrink_to_fit();
    lineBytes_.shrink_to_fit();
  }
  onDiskThrough_ = last_;  // every attempt read is in the file
  return cut;
}

store::WriteResult Outbox::Add(store::JournalEntry entry, std::int64_t atLeast,
                               const store::WriteStepHook& hook) {
  Attempt attempt;
  last_ = std::max(last_, atLeast) + 1;
  attempt.seq = last_;
  attempt.time = store::IsoLocalTime(entry.time, entry.utcOffsetMinutes);
  attempt.entry = std::move(entry);
  const std::string line = AttemptLine(attempt);
  waiting_.push_back(std::move(attempt));
  lineBytes_.push_back(line.size());
  waitingBytes_ += line.size();
  return Save(line, hook);
}

store::WriteResult Outbox::Sent(std::size_t count, const store::WriteStepHook& hook) {
  count = std::min(count, waiting_.size());
  if (count == 0) return Retry(hook);
  const std::int64_t upTo = waiting_[count - 1].seq;
  const auto sent = static_cast<std::ptrdiff_t>(count);
  waitingBytes_ -= std::accumulate(lineBytes_.begin(), lineBytes_.begin() + sent, std::size_t{0});
  waiting_.erase(waiting_.begin(), waiting_.begin() + sent);
  lineBytes_.erase(lineBytes_.begin(), lineBytes_.begin() + sent);
  return Save(std::string(kSentPrefix) + std::to_string(upTo) + std::string(kLineEnd), hook);
}

store::WriteResult Outbox::Retry(const store::WriteStepHook& hook) {
  if (persisted_) return {};
  return Rewrite(hook);
}

store::WriteResult Outbox::NoteReserved(Serial serial, const store::WriteStepHook& hook) {
  if (std::find(reserved_.begin(), reserved_.end(), serial) != reserved_.end()) return {};
  reserved_.push_back(serial);
  return Save(SerialsLine(kReservedPrefix, {serial}), hook);
}

store::WriteResult Outbox::ForgetReserved(const std::vector<Serial>& serials,
                                          const store::WriteStepHook& hook) {
  std::vector<Serial> settled;
  std::erase_if(reserved_, [&serials, &settled](const Serial& held) {
    if (std::find(serials.begin(), serials.end(), held) == serials.end()) return false;
    settled.push_back(held);
    return true;
  });
  if (settled.empty()) return {};
  return Save(SerialsLine(kReleasedPrefix, settled), hook);
}

store::WriteResult Outbox::Save(std::string_view line, const store::WriteStepHook& hook) {
  // A file this program could not read is not replaced: it may hold what it needs.
  if (!problem_.empty()) return {problem_};
  // With nothing waiting the whole file is a few lines; otherwise it is written whole once
  // the lines it holds for nothing are more than those that wait (and the bound), which
  // they paid for by being appended one by one.
  const std::size_t dead = fileLines_ > waiting_.size() ? fileLines_ - waiting_.size() : 0;
  if (persisted_ && !waiting_.empty() && dead <= waiting_.size() + kOutboxDeadLines &&
      fileBytes_ + line.size() <= kOutboxMaxBytes)
    return Append(line, hook);
  return Rewrite(hook);
}

store::WriteResult Outbox::Append(std::string_view line, const store::WriteStepHook& hook) {
  std::error_code error;
  const int fd = calls::OpenForAppending(file_, error);
  if (fd < 0) {
    persisted_ = false;
    return {store::WriteErrorText(file_, error.message())};
  }
  // A file that is not as this outbox left it (removed, or replaced behind its back) is
  // not appended to: it is written whole.
  if (calls::SeekTo(fd, 0, SEEK_END) != static_cast<long long>(fileBytes_)) {
    calls::CloseFile(fd);
    return Rewrite(hook);
  }
  error = calls::InjectedFailure(hook, store::WriteStep::WriteBytes, file_);
  if (!error) error = calls::WriteAll(fd, line);
  if (!error) error = calls::InjectedFailure(hook, store::WriteStep::Flush, file_);
  if (!error && calls::SyncFile(fd) != 0) error = calls::LastError();
  if (calls::CloseFile(fd) != 0 && !error) error = calls::LastError();
  // After a failure the file may hold the start of the line, or all of it unflushed: it is
  // written whole at the next change or Retry.
  persisted_ = !error;
  if (error) return {store::WriteErrorText(file_, error.message())};
  fileBytes_ += line.size();
  ++fileLines_;
  onDiskThrough_ = last_;  // appended only to a file that held all before
  return {};
}

std::string Outbox::HeaderText() const {
  std::string text = std::string(kLastPrefix) + std::to_string(last_) + std::string(kLineEnd);
  if (!id_.empty()) text += std::string(kIdPrefix) + id_ + std::string(kLineEnd);
  if (!reserved_.empty()) text += SerialsLine(kReservedPrefix, reserved_);
  return text;
}

store::WriteResult Outbox::Rewrite(const store::WriteStepHook& hook) {
  if (!problem_.empty()) return {problem_};
  std::string text = HeaderText();
  const auto full = [this]() -> store::WriteResult {
    persisted_ = false;
    return {store::WriteErrorText(
        file_, "the " + std::to_string(waiting_.size()) +
                   " attempts that wait for the registry would make it larger than " +
                   std::to_string(kOutboxMaxBytes >> 20) + " MiB")};
  };
  if (text.size() + waitingBytes_ > kOutboxMaxBytes) return full();
  text.reserve(text.size() + waitingBytes_);
  waitingBytes_ = 0;
  for (std::size_t i = 0; i < waiting_.size(); ++i) {
    const std::string line = AttemptLine(waiting_[i]);
    text += line;
    lineBytes_[i] = line.size();
    waitingBytes_ += line.size();
  }
  if (text.size() > kOutboxMaxBytes) return full();
  store::WriteResult written = store::WriteFileAtomically(file_, text, hook);
  persisted_ = written.Ok();
  if (persisted_) {
    onDiskThrough_ = last_;
    fileBytes_ = text.size();
    fileLines_ = waiting_.size() + (reserved_.empty() ? 0 : 1);
  }
  return written;
}

}  // namespace kb::line
