#include "store/WorkfileFiles.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "store/Cp1250.h"
#include "store/DiskName.h"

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

// Just past the next CR LF at or after pos, or the end of the bytes.
std::size_t PastLineEnd(std::string_view bytes, std::size_t pos) {
  const std::size_t end = bytes.find(kLineEnd, pos);
  return end == std::string_view::npos ? bytes.size() : end + kLineEnd.size();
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

bool ParseWorkfile(std::string_view bytes, Workfile& workfile) {
  std::array<card::CardImage, kWorkfileSlots> slots{};
  std::size_t pos = 0;
  int k = 1;
  for (;; ++k) {
    if (bytes.size() - pos < kRecordBytes) return false;
    slots[static_cast<std::size_t>(k - 1)] = ReadRecord(bytes.substr(pos, kRecordBytes));
    pos = PastLineEnd(bytes, pos + kRecordBytes);
    if (slots[static_cast<std::size_t>(k - 1)][card::word::Ser0] == kEndSerial ||
        k == kWorkfileSlots)
      break;
  }
  // The empty line after the end line carries nothing; it is not required.
  for (int p = 1; p <= kWorkfileSlots; ++p)
    workfile.Slot(p) = slots[static_cast<std::size_t>(p - 1)];
  workfile.CardCount = k - 1;
  workfile.CurrentPosition = workfile.CardCount > 0 ? 1 : 0;
  return true;
}

bool LoadWorkfile(const fs::path& dir, std::string_view name, Workfile& workfile) {
  if (!IsSafeWorkfileName(name)) return false;
  for (const char* extension : {".kbw", ".bak"}) {
    const auto bytes = ReadWholeFile(WorkfilePath(dir, name, extension));
    if (bytes && ParseWorkfile(*bytes, workfile)) return true;
  }
  return false;
}

WriteResult WriteWorkfileFiles(const fs::path& dir, const Workfile& workfile,
                               const WriteStepHook& hook) {
  if (!workfile.OpenName) return {"No workfile is open"};
  const std::string& name = *workfile.OpenName;
  const fs::path main = WorkfilePath(dir, name, ".kbw");
  if (!IsSafeWorkfileName(name)) return {RefusedNameText(main)};
  return WriteMainAndBackup(main, WorkfilePath(dir, name, ".bak"), SerializeWorkfile(workfile),
                            hook);
}

WriteResult CreateEmptyWorkfile(const fs::path& dir, std::string_view name, StampWords stamp,
                                Workfile& workfile, const WriteStepHook& hook) {
  Clear(workfile, stamp);
  const fs::path main = WorkfilePath(dir, name, ".kbw");
  if (!IsSafeWorkfileName(name)) return {RefusedNameText(main)};
  return WriteFileAtomically(main, SerializeWorkfile(workfile), hook);
}

OpenOutcome OpenWorkfileFiles(const fs::path& dir, Workfile& workfile,
                              const std::function<StampWords()>& takeStamp,
                              const WriteStepHook& hook) {
  if (workfile.OpenName == workfile.SelectedName) return OpenOutcome::AlreadyOpen;
  workfile.OpenName = workfile.SelectedName;
  const std::string& name = *workfile.OpenName;
  if (LoadWorkfile(dir, name, workfile)) return OpenOutcome::Opened;
  const StampWords stamp = takeStamp();
  if (CreateEmptyWorkfile(dir, name, stamp, workfile, hook).Ok() &&
      LoadWorkfile(dir, name, workfile))
    return OpenOutcome::Created;
  Clear(workfile, stamp);
  return OpenOutcome::AccessError;
}

std::vector<std::string> ListWorkfileNames(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string fileName = DiskNameBytes(it->path());
    if (!fileName.ends_with(".kbw")) continue;
    std::string_view listed = std::string_view(fileName).substr(0, kListedNameLength);
    listed = listed.substr(0, listed.find('.'));
    names.push_back(Cp1250ToUtf8(listed));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace kb::store
