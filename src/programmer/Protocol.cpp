#include "programmer/Protocol.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "card/WordText.h"

namespace kb::programmer {

int FrameLengthAfter(char command) {
  switch (command) {
    case command::kProgramCard: return kProgramFrameLength;
    case command::kDeleteCard: return kDeleteFrameLength;
    case command::kModifyCard: return kModifyFrameLength;
    case command::kStoreKeyTable: return kKeyTableFrameLength;
    default: return 0;
  }
}

int ReplyLength(char command) {
  switch (command) {
    case command::kIdentify: return kIdentificationReplyLength;
    case command::kReadKeyTable: return kKeyTableFrameLength;
    case command::kPollCard: return kCardPresenceReplyLength;
    case command::kReadCard: return kCardDataReplyLength;
    case command::kProgramCard:
    case command::kDeleteCard:
    case command::kModifyCard:
    case command::kStoreKeyTable: return kResultReplyLength;
    default: return 0;
  }
}

void PutCommand(FrameBuffer& frame, char command) {
  frame.SetByte(1, static_cast<std::uint8_t>(command));
}

std::uint16_t GetWord(const FrameBuffer& frame, int& pos) {
  const auto word = static_cast<std::uint16_t>(frame.Byte(pos) + 256 * frame.Byte(pos + 1));
  pos += 2;
  return word;
}

void PutWord(FrameBuffer& frame, int& pos, std::uint16_t word) {
  frame.SetByte(pos, static_cast<std::uint8_t>(word & 0xFF));
  frame.SetByte(pos + 1, static_cast<std::uint8_t>(word >> 8));
  pos += 2;
}

std::uint16_t FrameChecksum(const FrameBuffer& frame, int n) {
  std::uint16_t sum = 0;
  int pos = 1;
  for (int i = 0; i < n / 2; ++i) sum = static_cast<std::uint16_t>(sum + GetWord(frame, pos));
  return sum;
}

void PutChecksum(FrameBuffer& frame, int n) {
  int pos = n + 1;
  PutWord(frame, pos, FrameChecksum(frame, n));
}

bool ChecksumMatches(const FrameBuffer& frame, int n) {
  int pos = n + 1;
  return GetWord(frame, pos) == FrameChecksum(frame, n);
}

IdentityCheck CheckIdentity(const FrameBuffer& frame) {
  IdentityCheck check;
  check.textMatches = true;
  for (std::size_t i = 0; i < kIdentificationText.size(); ++i) {
    if (frame.Byte(static_cast<int>(i) + 1) != static_cast<std::uint8_t>(kIdentificationText[i])) {
      check.textMatches = false;
      break;
    }
  }
  int pos = static_cast<int>(kIdentificationText.size()) + 1;
  const std::uint16_t version1 = GetWord(frame, pos);
  const std::uint16_t version2 = GetWord(frame, pos);
  check.versionMatches = version1 == kProtocolVersionWord1 && version2 == kProtocolVersionWord2;
  return check;
}

namespace {

constexpr card::KeyList kKeyLists[] = {card::KeyList::Key1, card::KeyList::Key2};

// Word w of an entry text: its characters 4w..4w+3 (fewer, or none, when the text
// is short; ParseWordText reads missing characters as 0).
std::string_view EntryWordText(const std::string& entry, int w) {
  const auto start = 4 * static_cast<std::size_t>(w);
  if (start >= entry.size()) return {};
  return std::string_view(entry).substr(start, 4);
}

}  // namespace

void FillKeyTableFrame(FrameBuffer& frame, const card::ManufacturerKeyTable& table) {
  int pos = 1;
  for (const card::KeyList list : kKeyLists) {
    for (int e = 0; e < card::ManufacturerKeyTable::kEntries; ++e) {
      const std::string& entry = table.Entry(list, e);
      for (int w = 0; w < card::ManufacturerKeyTable::kWordsPerEntry; ++w)
        PutWord(frame, pos, card::ParseWordText(EntryWordText(entry, w)));
    }
  }
  PutChecksum(frame, kKeyTableDataLength);
}

card::ManufacturerKeyTable ReadKeyTableFrame(const FrameBuffer& frame) {
  card::ManufacturerKeyTable table;
  int pos = 1;
  for (const card::KeyList list : kKeyLists) {
    for (int e = 0; e < card::ManufacturerKeyTable::kEntries; ++e) {
      std::string entry;
      for (int w = 0; w < card::ManufacturerKeyTable::kWordsPerEntry; ++w)
        entry += card::FormatWordText(GetWord(frame, pos));
      table.Entry(list, e) = entry;
    }
  }
  return table;
}

void FillProgramFrame(FrameBuffer& frame, const std::array<std::uint16_t, 20>& words) {
  int pos = 1;
  for (const std::uint16_t word : words) PutWord(frame, pos, word);
}

void FillDeleteFrame(FrameBuffer& frame, std::uint16_t transport0, std::uint16_t transport1) {
  int pos = 1;
  PutWord(frame, pos, transport0);
  PutWord(frame, pos, transport1);
}

void FillModifyFrame(FrameBuffer& frame, const std::array<std::uint16_t, 9>& words) {
  int pos = 1;
  for (const std::uint16_t word : words) PutWord(frame, pos, word);
}

std::array<std::uint16_t, 7> ReadCardData(const FrameBuffer& frame) {
  std::array<std::uint16_t, 7> words{};
  int pos = 1;
  for (auto& word : words) word = GetWord(frame, pos);
  return words;
}

CardPresence ClassifyCardPresence(std::uint8_t byte) {
  if (byte == reply::kCardPresent) return CardPresence::Present;
  if (byte == reply::kCardAbsent) return CardPresence::Absent;
  return CardPresence::ProtocolError;
}

ActionResult ClassifyActionResult(char command, std::uint8_t byte) {
  switch (byte) {
    case reply::kDone: return ActionResult::Done;
    case reply::kFailed: return ActionResult::Failed;
    case reply::kIntegrityError: return ActionResult::Integrity;
    case reply::kWrongTransportCode: return ActionResult::WrongTransportCode;
    default: break;
  }
  if (command == command::kProgramCard && byte >= reply::kFirstCardError &&
      byte <= reply::kLastCardError)
    return ActionResult::CardProgrammingError;
  return ActionResult::ProtocolError;
}

StoreResult ClassifyStoreResult(std::uint8_t byte) {
  if (byte == reply::kDone) return StoreResult::Stored;
  if (byte == reply::kIntegrityError) return StoreResult::Integrity;
  return StoreResult::SavingError;
}

}  // namespace kb::programmer
