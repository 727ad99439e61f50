#include "store/LeftoverSaves.h"

#include <system_error>

#include "store/AtomicFile.h"
#include "store/KeptFile.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileName.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRecordBytes = 2 * std::tuple_size_v<card::CardImage>;

card::CardImage RecordAt(std::string_view bytes, std::size_t pos) {
  card::CardImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) {
    const auto low = static_cast<unsigned char>(bytes[pos + 2 * i]);
    const auto high = static_cast<unsigned char>(bytes[pos + 2 * i + 1]);
    image[i] = static_cast<std::uint16_t>(low | high << 8);
  }
  return image;
}

}  // namespace

std::vector<SerialNumber> CardsNotInTable(std::string_view bytes, const Workfile& table) {
  std::vector<SerialNumber> cards;
  for (std::size_t pos = 0; pos + kRecordBytes + 2 <= bytes.size(); pos += kRecordBytes + 2) {
    if (bytes.substr(pos + kRecordBytes, 2) != "\r\n") break;
    const card::CardImage image = RecordAt(bytes, pos);
    const SerialNumber serial{image[card::word::Ser0], image[card::word::Ser1]};
    if (serial.ser0 == kEndSerial) break;
    const int slot = PositionOf(table, serial.ser0, serial.ser1);
    if (slot == 0 || table.Slot(slot) != image) cards.push_back(serial);
  }
  return cards;
}

std::vector<LeftoverSave> KeepLeftoverSaves(const fs::path& dir, std::string_view name,
                                            const Workfile& table) {
  std::vector<LeftoverSave> found;
  if (!IsValidWorkfileName(name)) return found;
  for (const std::string_view extension : {".kbw", ".bak"}) {
    // Beside the file a save replaces: a workfile may be a link to a file elsewhere.
    const fs::path temporary = TemporaryFileOf(WorkfilePath(dir, name, extension));
    const ReadResult read = ReadFileUpTo(temporary, kMaxWorkfileBytes);
    // Something that is no regular file (a folder, a FIFO) was never written by a save
    // and holds no card: it is left as it is, and not reported as one.
    if (read.status == ReadStatus::Missing || read.status == ReadStatus::NotAFile) continue;
    LeftoverSave leftover{temporary, {}, {}};
    if (read.status == ReadStatus::Read) {
      leftover.cards = CardsNotInTable(read.bytes, table);
      if (leftover.cards.empty()) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        continue;
      }
    }
    leftover.keptAs = KeepFileAside(temporary, ".unsaved");
    found.push_back(std::move(leftover));
  }
  return found;
}

}  // namespace kb::store
