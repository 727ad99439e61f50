#include "store/JournalRecovery.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "card/WordText.h"
#include "store/AtomicFile.h"
#include "store/CsvField.h"
#include "store/CsvRecords.h"
#include "store/DiskName.h"
#include "store/FileCalls.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;
using namespace file_calls;

constexpr std::size_t kColumns = 13;
constexpr std::size_t kWorkfileColumn = 11;
constexpr std::size_t kBlock = std::size_t{64} * 1024;

bool IsJournalName(const std::string& name) {
  // "Journal-YYYY-MM.csv"
  if (name.size() != 19 || !name.starts_with("Journal-") || !name.ends_with(".csv")) return false;
  for (const std::size_t i : {8U, 9U, 10U, 11U, 13U, 14U})
    if (name[i] < '0' || name[i] > '9') return false;
  return name[12] == '-';
}

std::vector<std::string> NewestJournals(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    // As text that never throws, whatever other files the folder holds.
    std::string name = DiskNameText(it->path());
    if (IsJournalName(name)) names.push_back(std::move(name));
  }
  std::sort(names.rbegin(), names.rend());
  if (names.size() > kJournalsSearched) names.resize(kJournalsSearched);
  return names;
}

// A descriptor closed when it goes out of scope.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) CloseFile(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  [[nodiscard]] int Fd() const { return fd_; }

 private:
  int fd_;
};

// `size` bytes of the file from `offset`; nullopt when they cannot all be read.
std::optional<std::string> ReadAt(int fd, long long offset, std::size_t size) {
  std::string bytes(size, '\0');
  if (SeekTo(fd, offset, SEEK_SET) != offset) return std::nullopt;
  for (std::size_t got = 0; got < size;) {
    const long n = ReadSome(fd, bytes.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

// Calls `visit` with each line of the file's bytes from `from` (a line start) to `end`,
// last line first, without its line end, until `visit` returns true. Reads backwards a
// block at a time.
void VisitLinesBackwards(int fd, long long from, long long end,
                         const std::function<bool(std::string_view)>& visit) {
  std::string tail;  // the start of the last line not yet visited, up to the block read
  bool done = false;
  while (!done && end > from) {
    constexpr auto kBlockSize = static_cast<long long>(kBlock);
    const long long start = end - from > kBlockSize ? end - kBlockSize : from;
    const std::optional<std::string> block =
        ReadAt(fd, start, static_cast<std::size_t>(end - start));
    if (!block) break;
    tail.insert(0, *block);
    end = start;
    // Every line wholly inside `tail` that has its line start in view.
    for (std::size_t lineEnd = tail.size(); !done;) {
      const std::size_t newline = lineEnd == 0 ? std::string::npos : tail.rfind('\n', lineEnd - 1);
      if (newline == std::string::npos) {
        tail.resize(lineEnd);
        break;
      }
      std::string_view line(tail.data() + newline + 1, lineEnd - newline - 1);
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (!line.empty()) done = visit(line);
      lineEnd = newline;
    }
  }
  if (!done && end == from && !tail.empty()) {
    std::string_view line(tail);
    if (line.ends_with('\r')) line.remove_suffix(1);
    visit(line);
  }
}

void VisitLinesBackwards(const fs::path& path, const std::function<bool(std::string_view)>& visit) {
  std::error_code error;
  const OpenFile file(OpenForReading(path, error));
  if (file.Fd() >= 0) VisitLinesBackwards(file.Fd(), 0, SeekTo(file.Fd(), 0, SEEK_END), visit);
}

JournalEntry EntryOf(const CsvRecord& record) {
  return JournalEntryFromColumns(std::span(record).subspan(1));
}

// A line of card action or key store: all the columns, and not the header.
bool IsActionLine(const std::optional<CsvRecord>& record) {
  return record && record->size() == kColumns && (*record)[0] != "time";
}

// --- What the journal's lines say of one workfile ------------------------------------

// SER_0 in the high half, SER_1 in the low one, so that the order is by SER_0 first.
using SerialKey = std::uint32_t;
// Each serial's last program, modify or delete line: true when a card may hold it, false
// when a delete cleared it.
using SerialStates = std::map<SerialKey, bool>;

constexpr long long kNoLine = -1;

struct WorkfileLines {
  SerialStates serials;
  long long lastLine = kNoLine;  // where its last action line begins in the journal
};

// By the workfile column as read back.
using Workfiles = std::map<std::string, WorkfileLines, std::less<>>;

// Applies the journal line that begins at `at` to `workfiles`; only a line of `only` when
// it is given. A refusal, or a failure the programmer reported, wrote nothing: it changes
// no serial.
void FoldLine(std::string_view line, long long at, const std::string* only, Workfiles& workfiles) {
  const auto record = ParseCsvRecord(line);
  if (!record || record->size() != kColumns) return;
  const std::string& workfile = (*record)[kWorkfileColumn];
  if (only != nullptr && workfile != *only) return;
  const std::string& action = (*record)[1];
  const std::string& result = (*record)[2];
  const bool deleted = action == "delete" && result == "ok";
  const bool decides = deleted || ((action == "program" || action == "modify") &&
                                   ResultMayLeaveSerialOnCard(result));
  const bool actionLine = IsActionLine(record);
  if (!decides && !actionLine) return;
  auto found = workfiles.find(workfile);
  if (found == workfiles.end()) found = workfiles.emplace(workfile, WorkfileLines{}).first;
  if (actionLine) found->second.lastLine = at;
  if (decides)
    found->second.serials[static_cast<SerialKey>(card::ParseWordText((*record)[4])) << 16U |
                          card::ParseWordText((*record)[5])] = !deleted;
}

// Where a forward read of the journal stopped.
struct LinesRead {
  bool whole = false;     // every byte up to the size given was read
  long long lineEnd = 0;  // just after the last line end read
  std::string torn;       // the bytes after it: a last line without its line end
};

// Calls `visit` with each line from `from` (a line start) up to `size`, in order, without
// its line end, and where it begins; the lines are cut where VisitLinesBackwards cuts them.
// The last bytes when no LF ends them are given back, not visited.
LinesRead ReadLinesForward(int fd, long long from, long long size,
                           const std::function<void(std::string_view, long long)>& visit) {
  LinesRead read;
  read.lineEnd = from;
  std::string pending;
  for (long long at = from; at < size;) {
    const auto count =
        static_cast<std::size_t>(std::min(size - at, static_cast<long long>(kBlock)));
    const std::optional<std::string> block = ReadAt(fd, at, count);
    if (!block) return read;
    // What is pending holds no LF: only the new bytes are searched for one.
    std::size_t newline = pending.size();
    const long long pendingAt = at - static_cast<long long>(pending.size());
    pending += *block;
    at += static_cast<long long>(count);
    std::size_t start = 0;
    while ((newline = pending.find('\n', newline)) != std::string::npos) {
      std::string_view line(pending.data() + start, newline - start);
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (!line.empty()) visit(line, pendingAt + static_cast<long long>(start));
      start = ++newline;
    }
    pending.erase(0, start);
    read.lineEnd = at - static_cast<long long>(pending.size());
  }
  read.whole = true;
  read.torn = std::move(pending);
  return read;
}

// --- The index file --------------------------------------------------------------
//
// Little-endian throughout:
//   header, 64 bytes: the magic "KBJIDX01", the journal bytes covered, the hash of their
//     first and of their last kCheckBytes (fewer when fewer are covered), the number of
//     workfiles, the index's own size, kCheckBytes, the hash of the 56 bytes before;
//   the table, one 24-byte entry a workfile, sorted by the hash of its name: that hash,
//     its record's offset in the index and size, the low half of the hash of these 20
//     bytes;
//   the records: the name's size and bytes, where its last action line begins in the
//     journal (all ones: none), the number of serials, each serial's SER_0 and SER_1 and a
//     byte 1 (a card may hold it) or 0 (cleared), then the hash of the record's bytes
//     before it.

constexpr std::string_view kIndexMagic = "KBJIDX01";
constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kEntrySize = 24;
constexpr std::size_t kRecordLeast = 4 + 8 + 4 + 8;
constexpr long long kCheckBytes = 4096;

// FNV-1a, 64 bits.
std::uint64_t Hash(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFU);
}

// Reads little-endian numbers and byte runs in order; `ok` turns false, for good, at the
// first that the bytes lack.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Number(int bytes) {
    const std::string_view taken = Take(static_cast<std::size_t>(bytes));
    std::uint64_t value = 0;
    for (std::size_t i = taken.size(); i-- > 0;)
      value = value << 8U | static_cast<unsigned char>(taken[i]);
    return value;
  }
  std::string_view Take(std::size_t size) {
    if (!ok_ || bytes_.size() - at_ < size) {
      ok_ = false;
      return {};
    }
    at_ += size;
    return bytes_.substr(at_ - size, size);
  }
  [[nodiscard]] bool Ok() const { return ok_; }
  [[nodiscard]] bool AtEnd() const { return ok_ && at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// What ties an index to the journal bytes it was made from.
struct Covered {
  long long size = 0;  // ends with a line end
  std::uint64_t headHash = 0;
  std::uint64_t tailHash = 0;
  bool operator==(const Covered&) const = default;
};

std::optional<Covered> CoveredOf(int journal, long long size) {
  const long long window = std::min(size, kCheckBytes);
  const auto head = ReadAt(journal, 0, static_cast<std::size_t>(window));
  const auto tail = ReadAt(journal, size - window, static_cast<std::size_t>(window));
  if (!head || !tail) return std::nullopt;
  return Covered{size, Hash(*head), Hash(*tail)};
}

struct IndexHeader {
  Covered covered;
  std::uint64_t workfiles = 0;
  std::uint64_t indexSize = 0;
};

std::string HeaderBytes(const IndexHeader& header) {
  std::string bytes(kIndexMagic);
  Put(bytes, static_cast<std::uint64_t>(header.covered.size), 8);
  Put(bytes, header.covered.headHash, 8);
  Put(bytes, header.covered.tailHash, 8);
  Put(bytes, header.workfiles, 8);
  Put(bytes, header.indexSize, 8);
  Put(bytes, static_cast<std::uint64_t>(kCheckBytes), 8);
  Put(bytes, Hash(bytes), 8);
  return bytes;
}

std::optional<IndexHeader> ParseHeader(std::string_view bytes) {
  Reader in(bytes);
  if (in.Take(kIndexMagic.size()) != kIndexMagic) return std::nullopt;
  IndexHeader header;
  header.covered.size = static_cast<long long>(in.Number(8));
  header.covered.headHash = in.Number(8);
  header.covered.tailHash = in.Number(8);
  header.workfiles = in.Number(8);
  header.indexSize = in.Number(8);
  const std::uint64_t checkBytes = in.Number(8);
  const std::uint64_t hash = in.Number(8);
  if (!in.AtEnd() || hash != Hash(bytes.substr(0, kHeaderSize - 8)) ||
      checkBytes != static_cast<std::uint64_t>(kCheckBytes) || header.covered.size <= 0 ||
      header.indexSize < kHeaderSize ||
      header.workfiles > (header.indexSize - kHeaderSize) / (kEntrySize + kRecordLeast))
    return std::nullopt;
  return header;
}

struct IndexEntry {
  std::uint64_t nameHash = 0;
  std::uint64_t offset = 0;
  std::uint32_t size = 0;
};

std::optional<IndexEntry> ParseEntry(std::string_view bytes, const IndexHeader& header) {
  Reader in(bytes);
  IndexEntry entry;
  entry.nameHash = in.Number(8);
  entry.offset = in.Number(8);
  entry.size = static_cast<std::uint32_t>(in.Number(4));
  const std::uint64_t check = in.Number(4);
  const std::uint64_t records = kHeaderSize + header.workfiles * kEntrySize;
  if (!in.AtEnd() || check != (Hash(bytes.substr(0, kEntrySize - 4)) & 0xFFFFFFFFU) ||
      entry.offset < records || entry.offset > header.indexSize || entry.size < kRecordLeast ||
      entry.size > header.indexSize - entry.offset)
    return std::nullopt;
  return entry;
}

std::optional<std::pair<std::string, WorkfileLines>> ParseRecord(std::string_view bytes,
                                                                 const IndexEntry& entry,
                                                                 const IndexHeader& header) {
  if (bytes.size() < 8 ||
      Hash(bytes.substr(0, bytes.size() - 8)) != Reader(bytes.substr(bytes.size() - 8)).Number(8))
    return std::nullopt;
  Reader in(bytes.substr(0, bytes.size() - 8));
  std::string name(in.Take(static_cast<std::size_t>(in.Number(4))));
  WorkfileLines lines;
  const std::uint64_t lastLine = in.Number(8);
  const std::uint64_t count = in.Number(4);
  if (!in.Ok() || Hash(name) != entry.nameHash) return std::nullopt;
  if (lastLine != ~std::uint64_t{0}) {
    if (lastLine >= static_cast<std::uint64_t>(header.covered.size)) return std::nullopt;
    lines.lastLine = static_cast<long long>(lastLine);
  }
  for (std::uint64_t i = 0; i < count && in.Ok(); ++i) {
    const auto serial = static_cast<SerialKey>(in.Number(4));
    const std::uint64_t mayHold = in.Number(1);
    if (mayHold > 1) return std::nullopt;
    lines.serials.emplace_hint(lines.serials.end(), serial, mayHold == 1);
  }
  if (!in.AtEnd() || lines.serials.size() != count) return std::nullopt;
  return std::pair{std::move(name), std::move(lines)};
}

std::string IndexBytes(const Workfiles& workfiles, const Covered& covered) {
  std::vector<std::pair<std::uint64_t, const Workfiles::value_type*>> order;
  order.reserve(workfiles.size());
  for (const auto& workfile : workfiles) order.emplace_back(Hash(workfile.first), &workfile);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second->first < b.second->first;
  });
  const std::uint64_t recordsAt = kHeaderSize + order.size() * kEntrySize;
  std::string table;
  std::string records;
  for (const auto& [nameHash, workfile] : order) {
    const auto& [name, lines] = *workfile;
    std::string record;
    Put(record, name.size(), 4);
    record += name;
    Put(record, static_cast<std::uint64_t>(lines.lastLine), 8);  // kNoLine: all ones
    Put(record, lines.serials.size(), 4);
    for (const auto& [serial, mayHold] : lines.serials) {
      Put(record, serial, 4);
      Put(record, mayHold ? 1 : 0, 1);
    }
    Put(record, Hash(record), 8);
    std::string entry;
    Put(entry, nameHash, 8);
    Put(entry, recordsAt + records.size(), 8);
    Put(entry, record.size(), 4);
    Put(entry, Hash(entry) & 0xFFFFFFFFU, 4);
    table += entry;
    records += record;
  }
  const IndexHeader header{covered, order.size(), recordsAt + records.size()};
  return HeaderBytes(header) + table + records;
}

fs::path IndexPathOf(const fs::path& journal) {
  fs::path index = journal;
  index += ".index";
  return index;
}

// An index that matches the journal it is opened with.
struct Index {
  std::unique_ptr<OpenFile> file;
  IndexHeader header;

  // What the lines covered say of `workfile`, nothing when it has none there; nullopt
  // when the parts read are damaged. Reads the entries of the table that a search by
  // halves visits, and the workfile's record.
  [[nodiscard]] std::optional<WorkfileLines> Find(const std::string& workfile) const {
    const std::uint64_t nameHash = Hash(workfile);
    const auto entryAt = [&](std::uint64_t i) -> std::optional<IndexEntry> {
      const std::uint64_t at = kHeaderSize + i * kEntrySize;
      const auto bytes = ReadAt(file->Fd(), static_cast<long long>(at), kEntrySize);
      return bytes ? ParseEntry(*bytes, header) : std::nullopt;
    };
    std::uint64_t low = 0;
    for (std::uint64_t high = header.workfiles; low < high;) {
      const std::uint64_t middle = low + (high - low) / 2;
      const auto entry = entryAt(middle);
      if (!entry) return std::nullopt;
      if (entry->nameHash < nameHash)
        low = middle + 1;
      else
        high = middle;
    }
    // Names of one hash stand together, from the first entry not below it on.
    for (std::uint64_t i = low; i < header.workfiles; ++i) {
      const auto entry = entryAt(i);
      if (!entry) return std::nullopt;
      if (entry->nameHash != nameHash) break;
      const auto bytes = ReadAt(file->Fd(), static_cast<long long>(entry->offset), entry->size);
      auto record = bytes ? ParseRecord(*bytes, *entry, header) : std::nullopt;
      if (!record) return std::nullopt;
      if (record->first == workfile) return std::move(record->second);
    }
    return WorkfileLines{};
  }

  // Every workfile's lines; nullopt when any part is damaged.
  [[nodiscard]] std::optional<Workfiles> All() const {
    const auto bytes = ReadAt(file->Fd(), 0, static_cast<std::size_t>(header.indexSize));
    if (!bytes) return std::nullopt;
    Workfiles workfiles;
    std::uint64_t lastHash = 0;
    for (std::uint64_t i = 0; i < header.workfiles; ++i) {
      const auto entry = ParseEntry(
          std::string_view(*bytes).substr(kHeaderSize + i * kEntrySize, kEntrySize), header);
      if (!entry || entry->nameHash < lastHash) return std::nullopt;
      lastHash = entry->nameHash;
      auto record =
          ParseRecord(std::string_view(*bytes).substr(entry->offset, entry->size), *entry, header);
      if (!record || !workfiles.emplace(std::move(record->first), std::move(record->second)).second)
        return std::nullopt;
    }
    return workfiles;
  }
};

// The index of the journal open as `journal`, `size` bytes long, when it has one that
// matches it.
std::optional<Index> OpenIndex(const fs::path& path, int journal, long long size) {
  std::error_code error;
  Index index;
  index.file = std::make_unique<OpenFile>(OpenForReading(path, error));
  if (index.file->Fd() < 0) return std::nullopt;
  const long long indexSize = SeekTo(index.file->Fd(), 0, SEEK_END);
  const auto bytes = ReadAt(index.file->Fd(), 0, kHeaderSize);
  const auto header = bytes ? ParseHeader(*bytes) : std::nullopt;
  if (!header || indexSize < 0 || header->indexSize != static_cast<std::uint64_t>(indexSize) ||
      header->covered.size > size || CoveredOf(journal, header->covered.size) != header->covered)
    return std::nullopt;
  index.header = *header;
  return index;
}

// `workfile`'s serial states in one journal, as reading all its lines gives them: from
// its index, when that matches, and the lines after what it covers. Rewrites the index
// when those lines reach `indexStep` bytes.
SerialStates JournalSerialStates(const fs::path& journal, const std::string& workfile,
                                 const WriteStepHook& hook, std::size_t indexStep) {
  std::error_code error;
  const OpenFile file(OpenForReading(journal, error));
  if (file.Fd() < 0) return {};
  const long long size = SeekTo(file.Fd(), 0, SEEK_END);
  if (size <= 0) return {};
  const fs::path indexPath = IndexPathOf(journal);
  const std::optional<Index> index = OpenIndex(indexPath, file.Fd(), size);
  Workfiles workfiles;
  long long from = 0;
  if (index) {
    if (std::optional<WorkfileLines> found = index->Find(workfile)) {
      from = index->header.covered.size;
      workfiles.emplace(workfile, std::move(*found));
    }
  }
  const bool rewrite = static_cast<std::uint64_t>(size - from) >= indexStep;
  if (rewrite && from > 0) {
    std::optional<Workfiles> all = index->All();
    workfiles = all ? std::move(*all) : Workfiles{};
    if (!all) from = 0;
  }
  const LinesRead read =
      ReadLinesForward(file.Fd(), from, size, [&](std::string_view line, long long at) {
        FoldLine(line, at, rewrite ? nullptr : &workfile, workfiles);
      });
  if (rewrite && read.whole && read.lineEnd > from)
    if (const std::optional<Covered> covered = CoveredOf(file.Fd(), read.lineEnd))
      (void)WriteFileAtomically(indexPath, IndexBytes(workfiles, *covered), hook);
  // A torn last line counts as it stands; it is never covered by the index.
  std::string_view torn = read.torn;
  if (torn.ends_with('\r')) torn.remove_suffix(1);
  if (!torn.empty()) FoldLine(torn, read.lineEnd, &workfile, workfiles);
  const auto found = workfiles.find(workfile);
  return found == workfiles.end() ? SerialStates{} : std::move(found->second.serials);
}

// The line that begins at `at`, without its line end, when it ends before `end`.
std::optional<std::string> LineAt(int fd, long long at, long long end) {
  std::string line;
  for (long long from = at; from < end;) {
    const auto count = static_cast<std::size_t>(std::min(end - from, kCheckBytes));
    const std::optional<std::string> block = ReadAt(fd, from, count);
    if (!block) return std::nullopt;
    const std::size_t newline = block->find('\n');
    line.append(*block, 0, newline);
    if (newline != std::string::npos) {
      if (line.ends_with('\r')) line.pop_back();
      return line;
    }
    from += static_cast<long long>(count);
  }
  return std::nullopt;
}

// The last action line of `workfile` in one journal: looked for from its end back to what
// its index covers, then, when the index matches, the line the index names.
std::optional<CsvRecord> LastActionLine(const fs::path& journal, const std::string& workfile) {
  std::error_code error;
  const OpenFile file(OpenForReading(journal, error));
  if (file.Fd() < 0) return std::nullopt;
  const long long size = SeekTo(file.Fd(), 0, SEEK_END);
  const std::optional<Index> index = OpenIndex(IndexPathOf(journal), file.Fd(), size);
  const long long covered = index ? index->header.covered.size : 0;
  std::optional<CsvRecord> last;
  const auto visit = [&](std::string_view line) {
    auto record = ParseCsvRecord(line);
    if (!IsActionLine(record) || (*record)[kWorkfileColumn] != workfile) return false;
    last = std::move(record);
    return true;
  };
  VisitLinesBackwards(file.Fd(), covered, size, visit);
  if (last || covered == 0) return last;
  if (const std::optional<WorkfileLines> found = index->Find(workfile)) {
    if (found->lastLine == kNoLine) return std::nullopt;
    const std::optional<std::string> line = LineAt(file.Fd(), found->lastLine, covered);
    if (line && visit(*line)) return last;
  }
  // The index is damaged, or names a line that is not the workfile's: every line.
  VisitLinesBackwards(file.Fd(), 0, covered, visit);
  return last;
}

}  // namespace

bool ResultMayLeaveSerialOnCard(std::string_view result) {
  for (const std::string_view known : {"ok", "started", "interrupted", "abandoned"})
    if (result.starts_with(known)) return true;
  int code = 0;
  const auto [end, error] = std::from_chars(result.data(), result.data() + result.size(), code);
  if (error != std::errc() || end == result.data() ||
      (end != result.data() + result.size() && *end != ' '))
    return false;  // a refusal's text, or the programmer's "I"
  return code != 12 && code != 19 && (code < 128 || code > 149);
}

std::vector<std::pair<std::uint16_t, std::uint16_t>> SerialsCardsMayHold(const fs::path& dir,
                                                                         std::string_view workfile,
                                                                         const WriteStepHook& hook,
                                                                         std::size_t indexStep) {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> unknown;
  const auto written = ParseCsvRecord(CsvField(workfile));
  if (!written || written->size() != 1) return unknown;
  // The newest journal first: a serial's state there is its last, whatever the month
  // before says.
  SerialStates decided;
  for (const std::string& name : NewestJournals(dir))
    for (const auto& [serial, mayHold] :
         JournalSerialStates(dir / name, written->front(), hook, indexStep))
      decided.emplace(serial, mayHold);
  for (const auto& [serial, mayHold] : decided)
    if (mayHold)
      unknown.emplace_back(static_cast<std::uint16_t>(serial >> 16U),
                           static_cast<std::uint16_t>(serial & 0xFFFFU));
  return unknown;
}

std::size_t TrailingJournalLines(const fs::path& dir, const std::string& fileName,
                                 const std::string& line, std::size_t atMost) {
  std::size_t count = 0;
  VisitLinesBackwards(dir / fileName, [&](std::string_view visited) {
    if (count >= atMost || std::string(visited) + "\r\n" != line) return true;
    ++count;
    return false;
  });
  return count;
}

std::optional<UnfinishedAttempt> FindUnfinishedAttempt(const fs::path& dir,
                                                       std::string_view workfile) {
  // The workfile column as the journal holds it once read back.
  const auto written = ParseCsvRecord(CsvField(workfile));
  if (!written || written->size() != 1) return std::nullopt;
  for (const std::string& name : NewestJournals(dir)) {
    const std::optional<CsvRecord> last = LastActionLine(dir / name, written->front());
    if (!last) continue;
    const bool closed = (*last)[2] == kResultInterrupted;
    if ((*last)[2] != kResultStarted && !closed) return std::nullopt;
    return UnfinishedAttempt{name, (*last)[0], EntryOf(*last), closed};
  }
  return std::nullopt;
}

}  // namespace kb::store
