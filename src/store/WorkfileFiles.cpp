#include "store/WorkfileFiles.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "store/DiskName.h"
#include "store/KeptFile.h"
#include "store/LeftoverSaves.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRecordBytes = 2 * std::tuple_size_v<card::CardImage>;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kListedNameLength = 24;

void AppendRecord(std::string& out, const card::CardImage& image) {
  for (const std::uint16_t w : image) {
    out += static_cast<char>(w & 0xFF);
    out += static_cast<char>(w >> 8);
  }
}

card::CardImage ReadRecord(std::string_view bytes) {
  card::CardImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) {
    const auto low = static_cast<unsigned char>(bytes[2 * i]);
    const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
    image[i] = static_cast<std::uint16_t>(low | high << 8);
  }
  return image;
}

std::string RefusedNameText(const fs::path& path) {
  return WriteErrorText(path, "not a permitted workfile name");
}

}  // namespace

std::string SerializeWorkfile(const Workfile& workfile) {
  std::string out;
  out.reserve(static_cast<std::size_t>(workfile.CardCount + 1) * (kRecordBytes + 2) + 2);
  for (int k = 1; k <= kWorkfileSlots; ++k) {
    const card::CardImage& slot = workfile.Slot(k);
    AppendRecord(out, slot);
    out += kLineEnd;
    if (slot[card::word::Ser0] == kEndSerial || k == workfile.CardCount + 1) break;
  }
  out += kLineEnd;
  return out;
}

FileCheck ParseWorkfile(std::string_view bytes, Workfile& workfile) {
  const auto damaged = [](WorkfileDamage damage, int line) {
    return FileCheck{false, damage, line};
  };
  if (bytes.size() > kMaxWorkfileBytes) return damaged(WorkfileDamage::TooLarge, 0);
  std::array<card::CardImage, kWorkfileSlots> slots{};
  std::size_t pos = 0;
  int k = 1;
  for (;; ++k) {
    if (k > kWorkfileSlots) return damaged(WorkfileDamage::TooManyCards, k - 1);
    if (bytes.size() - pos < kRecordBytes) return damaged(WorkfileDamage::Cut, k);
    card::CardImage& slot = slots[static_cast<std::size_t>(k - 1)];
    slot = ReadRecord(bytes.substr(pos, kRecordBytes));
    pos += kRecordBytes;
    const bool endLine = slot[card::word::Ser0] == kEndSerial;
    // The end line may close the file without its CR LF: it carries nothing more.
    if (endLine && pos == bytes.size()) break;
    if (bytes.size() - pos < kLineEnd.size()) return damaged(WorkfileDamage::Cut, k);
    if (bytes.substr(pos, kLineEnd.size()) != kLineEnd)
      return damaged(WorkfileDamage::BadLineEnd, k);
    pos += kLineEnd.size();
    if (endLine) break;
    if (k > 1) {
      const card::CardImage& before = slots[static_cast<std::size_t>(k - 2)];
      const SerialNumber previous{before[card::word::Ser0], before[card::word::Ser1]};
      const SerialNumber here{slot[card::word::Ser0], slot[card::word::Ser1]};
      const bool ascending =
          previous.ser0 < here.ser0 || (previous.ser0 == here.ser0 && previous.ser1 < here.ser1);
      if (!ascending) return damaged(WorkfileDamage::OutOfOrder, k);
    }
  }
  // Only the empty line may follow the end line.
  const std::string_view rest = bytes.substr(pos);
  if (!rest.empty() && rest != kLineEnd) return damaged(WorkfileDamage::DataAfterEnd, k + 1);
  for (int p = 1; p <= kWorkfileSlots; ++p)
    workfile.Slot(p) = slots[static_cast<std::size_t>(p - 1)];
  workfile.CardCount = k - 1;
  workfile.CurrentPosition = workfile.CardCount > 0 ? 1 : 0;
  return {};
}

namespace {

FileCheck ReadWorkfileFile(const fs::path& path, Workfile& workfile) {
  // One byte more than the largest workfile tells a file that is too large.
  const ReadResult read = ReadFileUpTo(path, kMaxWorkfileBytes + 1);
  switch (read.status) {
    case ReadStatus::Missing: return {true, WorkfileDamage::None, 0};
    case ReadStatus::Unreadable: return {false, WorkfileDamage::Unreadable, 0};
    case ReadStatus::NotAFile: return {false, WorkfileDamage::NotAFile, 0};
    case ReadStatus::TooLarge: return {false, WorkfileDamage::TooLarge, 0};
    case ReadStatus::Read: break;
  }
  return ParseWorkfile(read.bytes, workfile);
}

}  // namespace

WorkfileLoad LoadWorkfile(const fs::path& dir, std::string_view name, Workfile& workfile) {
  WorkfileLoad load;
  load.main.missing = true;
  load.backup.missing = true;
  if (!IsValidWorkfileName(name)) return load;
  load.main = ReadWorkfileFile(WorkfilePath(dir, name, ".kbw"), workfile);
  if (load.main.Whole()) return load;
  load.backup = ReadWorkfileFile(WorkfilePath(dir, name, ".bak"), workfile);
  return load;
}

WriteResult WriteWorkfileFiles(const fs::path& dir, const Workfile& workfile,
                               const WriteStepHook& hook) {
  if (!workfile.OpenName) return {"No workfile is open"};
  const std::string& name = *workfile.OpenName;
  const fs::path main = WorkfilePath(dir, name, ".kbw");
  if (!IsValidWorkfileName(name)) return {RefusedNameText(main)};
  switch (workfile.Blocked) {
    case RecordBlock::None: break;
    case RecordBlock::Damaged: return {WriteErrorText(main, "the workfile is damaged")};
    case RecordBlock::InUse: return {WriteErrorText(main, "the workfile is in use elsewhere")};
  }
  return WriteMainAndBackup(main, WorkfilePath(dir, name, ".bak"), SerializeWorkfile(workfile),
                            hook);
}

WriteResult CreateEmptyWorkfile(const fs::path& dir, std::string_view name, StampWords stamp,
                                Workfile& workfile, const WriteStepHook& hook) {
  Clear(workfile, stamp);
  const fs::path main = WorkfilePath(dir, name, ".kbw");
  if (!IsValidWorkfileName(name)) return {RefusedNameText(main)};
  return WriteFileAtomically(main, SerializeWorkfile(workfile), hook);
}

OpenReport OpenWorkfileFiles(const fs::path& dir, Workfile& workfile, WorkfileLock& lock,
                             const std::function<StampWords()>& takeStamp,
                             const WriteStepHook& hook) {
  OpenReport report;
  if (workfile.OpenName == workfile.SelectedName && workfile.Blocked == RecordBlock::None)
    return report;
  workfile.OpenName = workfile.SelectedName;
  workfile.Blocked = RecordBlock::None;
  workfile.UnsavedCards = 0;
  const std::string& name = *workfile.OpenName;

  const auto emptyTable = [&workfile, &takeStamp] { Clear(workfile, takeStamp()); };
  lock.Release();
  if (IsValidWorkfileName(name) &&
      lock.Take(WorkfilePath(dir, name, ".lck")) == LockResult::HeldElsewhere) {
    // Shown for reference only: the other station may change it at any time.
    report.load = LoadWorkfile(dir, name, workfile);
    if (!report.load) emptyTable();
    workfile.Blocked = RecordBlock::InUse;
    report.outcome = OpenOutcome::InUse;
    return report;
  }

  report.load = LoadWorkfile(dir, name, workfile);
  const WorkfileLoad& load = report.load;
  // A workfile is listed by its main file, and a missing main file is made anew and
  // empty at the next start: a pair left with its backup alone would lose the backup's
  // cards at the first save. So the main file is written again from the backup at once;
  // when that fails the next save tries again.
  const auto restoreMain = [&] {
    (void)WriteFileAtomically(WorkfilePath(dir, name, ".kbw"), SerializeWorkfile(workfile), hook);
  };
  // A save cut short may have left a temporary file with cards the workfile lacks; it is
  // kept before anything written here could replace it.
  const auto keepLeftovers = [&](const Workfile& table) {
    report.leftovers = KeepLeftoverSaves(dir, name, table);
  };
  if (load.main.Whole()) {
    keepLeftovers(workfile);
    report.outcome = OpenOutcome::Opened;
    return report;
  }
  if (load.backup.Whole() && load.main.missing) {
    keepLeftovers(workfile);
    restoreMain();
    report.outcome = OpenOutcome::Opened;
    return report;
  }
  if (load.backup.Whole()) {
    // The next save would replace the damaged main file: keep it, byte for byte, under
    // a name of its own first. If that cannot be done, nothing may be saved at all.
    report.keptAs = KeepFileAside(WorkfilePath(dir, name, ".kbw"), ".damaged");
    if (!report.keptAs.empty()) {
      keepLeftovers(workfile);
      restoreMain();
      report.outcome = OpenOutcome::BackupUsed;
      return report;
    }
  }
  if (!load.main.missing || !load.backup.missing) {
    emptyTable();
    workfile.Blocked = RecordBlock::Damaged;
    report.outcome = OpenOutcome::Damaged;
    return report;
  }
  keepLeftovers(Workfile{});
  const StampWords stamp = takeStamp();
  if (CreateEmptyWorkfile(dir, name, stamp, workfile, hook).Ok() &&
      LoadWorkfile(dir, name, workfile)) {
    report.outcome = OpenOutcome::Created;
    return report;
  }
  Clear(workfile, stamp);
  report.outcome = OpenOutcome::AccessError;
  return report;
}

std::vector<std::string> ListWorkfileNames(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string fileName = DiskNameText(it->path());
    if (!fileName.ends_with(".kbw")) continue;
    std::string listed = CutWorkfileName(fileName, kListedNameLength);
    listed = listed.substr(0, listed.find('.'));
    const NameProblem problem = CheckWorkfileName(listed);
    if (problem == NameProblem::None || problem == NameProblem::TooLong)
      names.push_back(std::move(listed));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace kb::store
