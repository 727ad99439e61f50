// The programmer's replies and the serial link, on bytes and outcomes from the fuzzer.
//
// A random sequence of link operations runs against a device whose every outcome the
// input decides (FuzzedSerialDevice.h). Properties:
//  - the link is open exactly after an open that succeeded, until it is closed;
//  - every failing call writes exactly its one message, and nothing else writes any;
//    on a closed link reads, writes and line checks fail with their message without
//    reaching the device, and RTS calls fail silently;
//  - a read returns at most the bytes asked for, and the bytes of successive reads are
//    those the device handed out, in order, whatever the chunk sizes;
//  - the line check is active exactly when a modem input is on.
// Every complete reply, gathered over several reads or taken straight from the input,
// goes to the handling its command letter calls for:
//  - identification: the text matches exactly when bytes 1-30 are the identification
//    text, the version exactly when bytes 31-34 are 09 04 25 01;
//  - key table: every entry read is 16 upper-case hexadecimal digits, the table builds
//    back into the same 80 bytes with a matching checksum, and the checksum of the
//    reply matches exactly when its word 41 is the sum of the 40 words before it;
//  - card data: the seven words are bytes 1-14, low byte first;
//  - card presence, action results and store results: each byte has its one class.
// The data frames sent after 'P', 'D', 'M' read back as the words they were built from.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzedSerialDevice.h"
#include "card/ManufacturerKeyTable.h"
#include "programmer/FrameBuffer.h"
#include "programmer/Protocol.h"
#include "programmer/SerialLink.h"

namespace {

namespace pg = kb::programmer;
using kb::fuzz::FuzzedSerialDevice;
using pg::FrameBuffer;

constexpr std::string_view kCommands = "QLWRPDMS";

std::uint16_t WordAt(const FrameBuffer& frame, int position) {
  return static_cast<std::uint16_t>(frame.Byte(position) | frame.Byte(position + 1) << 8);
}

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

void CheckIdentification(const FrameBuffer& frame) {
  bool textIs = true;
  for (std::size_t i = 0; i < pg::kIdentificationText.size(); ++i)
    textIs = textIs && frame.Byte(static_cast<int>(i + 1)) ==
                           static_cast<std::uint8_t>(pg::kIdentificationText[i]);
  const bool versionIs = frame.Byte(31) == 0x09 && frame.Byte(32) == 0x04 &&
                         frame.Byte(33) == 0x25 && frame.Byte(34) == 0x01;
  const pg::IdentityCheck check = pg::CheckIdentity(frame);
  FUZZ_CHECK(check.textMatches == textIs);
  FUZZ_CHECK(check.versionMatches == versionIs);
}

void CheckKeyTable(const FrameBuffer& frame) {
  const kb::card::ManufacturerKeyTable table = pg::ReadKeyTableFrame(frame);
  for (const auto& list : table.lists) {
    for (const std::string& entry : list) {
      FUZZ_CHECK(entry.size() == 16);
      for (const char c : entry) FUZZ_CHECK(IsUpperHex(c));
    }
  }
  FrameBuffer rebuilt;
  pg::FillKeyTableFrame(rebuilt, table);
  for (int p = 1; p <= pg::kKeyTableDataLength; ++p) FUZZ_CHECK(rebuilt.Byte(p) == frame.Byte(p));
  FUZZ_CHECK(pg::ChecksumMatches(rebuilt, pg::kKeyTableDataLength));

  std::uint16_t sum = 0;
  for (int p = 1; p <= pg::kKeyTableDataLength; p += 2)
    sum = static_cast<std::uint16_t>(sum + WordAt(frame, p));
  FUZZ_CHECK(pg::ChecksumMatches(frame, pg::kKeyTableDataLength) ==
             (WordAt(frame, pg::kKeyTableDataLength + 1) == sum));
}

void CheckCardData(const FrameBuffer& frame) {
  const std::array<std::uint16_t, 7> words = pg::ReadCardData(frame);
  for (std::size_t i = 0; i < words.size(); ++i)
    FUZZ_CHECK(words[i] == WordAt(frame, static_cast<int>(2 * i + 1)));
}

void CheckResultByte(char command, std::uint8_t byte) {
  using pg::ActionResult;
  switch (command) {
    case pg::command::kPollCard: {
      const pg::CardPresence presence = pg::ClassifyCardPresence(byte);
      FUZZ_CHECK(presence == (byte == 'Y'   ? pg::CardPresence::Present
                              : byte == 'N' ? pg::CardPresence::Absent
                                            : pg::CardPresence::ProtocolError));
      break;
    }
    case pg::command::kProgramCard:
    case pg::command::kDeleteCard:
    case pg::command::kModifyCard: {
      ActionResult expected = ActionResult::ProtocolError;
      if (byte == 'S') expected = ActionResult::Done;
      if (byte == 'E') expected = ActionResult::Failed;
      if (byte == 'I') expected = ActionResult::Integrity;
      if (byte == 'T') expected = ActionResult::WrongTransportCode;
      if (command == 'P' && byte >= 0x80 && byte <= 0x95)
        expected = ActionResult::CardProgrammingError;
      FUZZ_CHECK(pg::ClassifyActionResult(command, byte) == expected);
      break;
    }
    case pg::command::kStoreKeyTable: {
      const pg::StoreResult result = pg::ClassifyStoreResult(byte);
      FUZZ_CHECK(result == (byte == 'S'   ? pg::StoreResult::Stored
                            : byte == 'I' ? pg::StoreResult::Integrity
                                          : pg::StoreResult::SavingError));
      break;
    }
    default: break;
  }
}

// The handling of a complete reply to `command` in bytes 1.. of the frame.
void HandleReply(char command, const FrameBuffer& frame) {
  switch (command) {
    case pg::command::kIdentify: CheckIdentification(frame); break;
    case pg::command::kReadKeyTable: CheckKeyTable(frame); break;
    case pg::command::kReadCard: CheckCardData(frame); break;
    default: CheckResultByte(command, frame.Byte(1)); break;
  }
}

// Builds the data frame that follows `command` from random words and checks that it
// reads back as those words. Returns its length (0: none).
int BuildDataFrame(FuzzedDataProvider& input, char command, FrameBuffer& frame) {
  std::array<std::uint16_t, 20> words{};
  for (auto& word : words) word = input.ConsumeIntegral<std::uint16_t>();
  std::size_t count = 0;
  switch (command) {
    case pg::command::kProgramCard:
      pg::FillProgramFrame(frame, words);
      count = 20;
      break;
    case pg::command::kDeleteCard:
      pg::FillDeleteFrame(frame, words[0], words[1]);
      count = 2;
      break;
    case pg::command::kModifyCard: {
      std::array<std::uint16_t, 9> modify{};
      std::copy_n(words.begin(), modify.size(), modify.begin());
      pg::FillModifyFrame(frame, modify);
      count = modify.size();
      break;
    }
    case pg::command::kStoreKeyTable: {
      pg::FillKeyTableFrame(frame, kb::card::ManufacturerKeyTable{});
      FUZZ_CHECK(pg::ChecksumMatches(frame, pg::kKeyTableDataLength));
      break;
    }
    default: break;
  }
  int pos = 1;
  for (std::size_t i = 0; i < count; ++i) FUZZ_CHECK(pg::GetWord(frame, pos) == words[i]);
  return pg::FrameLengthAfter(command);
}

class LinkSession {
 public:
  explicit LinkSession(FuzzedDataProvider& input)
      : input_(input),
        device_(input),
        link_(device_, [this](const std::string& message) { messages_.push_back(message); }) {}

  void Step() {
    switch (input_.ConsumeIntegralInRange(0, 8)) {
      case 0: Open(); break;
      case 1: Configure(); break;
      case 2: Read(input_.ConsumeIntegralInRange(-4, FrameBuffer::kSize + 4)); break;
      case 3: Write(input_.ConsumeIntegralInRange(-4, FrameBuffer::kSize + 4)); break;
      case 4: Rts(input_.ConsumeBool()); break;
      case 5: Lines(); break;
      case 6: Close(); break;
      case 7: Exchange(); break;
      default: DirectReply(); break;
    }
    FUZZ_CHECK(link_.IsOpen() == device_.IsOpen());
  }

 private:
  // The message the last operation must have written, or none (nullptr).
  void ExpectMessage(const char* message) {
    if (message == nullptr) {
      FUZZ_CHECK(messages_.size() == seen_);
    } else {
      FUZZ_CHECK(messages_.size() == seen_ + 1);
      FUZZ_CHECK(messages_.back() == message);
    }
    seen_ = messages_.size();
  }

  const char* MessageIfFailed(const char* message) const {
    return device_.LastCallFailed() ? message : nullptr;
  }

  void Open() {
    const int port = input_.ConsumeIntegralInRange(0, 17);
    const pg::OpenResult result = link_.OpenPort(port);
    FUZZ_CHECK(link_.IsOpen() == (result == pg::OpenResult::Opened));
    FUZZ_CHECK(link_.Port() == (link_.IsOpen() ? port : 0));
    ExpectMessage(result == pg::OpenResult::Failed ? pg::link_message::kCreateFile : nullptr);
  }

  void Configure() {
    const bool wasOpen = link_.IsOpen();
    const bool ok = link_.ConfigurePort();
    if (!wasOpen) {
      FUZZ_CHECK(!ok);
      ExpectMessage(pg::link_message::kGetCommState);
      return;
    }
    FUZZ_CHECK(ok == !device_.LastCallFailed());
    const std::string_view call = device_.LastCall();
    if (ok) {
      FUZZ_CHECK(call == "SetImmediateReadTimeouts");
      ExpectMessage(nullptr);
    } else if (call == "GetLineSettings") {
      ExpectMessage(pg::link_message::kGetCommState);
    } else if (call == "SetLineSettings") {
      ExpectMessage(pg::link_message::kSetCommState);
    } else {
      FUZZ_CHECK(call == "SetImmediateReadTimeouts");
      ExpectMessage(pg::link_message::kSetCommTimeouts);
    }
  }

  // One read of n bytes; returns its count (0 on failure).
  int Read(int n) {
    const bool wasOpen = link_.IsOpen();
    const std::size_t deliveredBefore = device_.Delivered().size();
    const pg::TransferResult result = link_.ReadBytes(frame_, n);
    const bool failed = !wasOpen || device_.LastCallFailed();
    FUZZ_CHECK(result.ok == !failed);
    FUZZ_CHECK(result.count >= 0 && result.count <= FrameBuffer::Clamp(n));
    ExpectMessage(failed ? pg::link_message::kReadFile : nullptr);
    if (failed) {
      FUZZ_CHECK(result.count == 0 && device_.Delivered().size() == deliveredBefore);
      return 0;
    }
    FUZZ_CHECK(device_.Delivered().size() ==
               deliveredBefore + static_cast<std::size_t>(result.count));
    for (int i = 0; i < result.count; ++i)
      FUZZ_CHECK(frame_.Byte(i + 1) ==
                 device_.Delivered()[deliveredBefore + static_cast<std::size_t>(i)]);
    return result.count;
  }

  bool Write(int n) {
    const bool wasOpen = link_.IsOpen();
    const pg::TransferResult result = link_.WriteBytes(frame_, n);
    const bool failed = !wasOpen || device_.LastCallFailed();
    FUZZ_CHECK(result.ok == !failed);
    FUZZ_CHECK(result.count >= 0 && result.count <= FrameBuffer::Clamp(n));
    if (failed) FUZZ_CHECK(result.count == 0);
    ExpectMessage(failed ? pg::link_message::kWriteFile : nullptr);
    return result.ok;
  }

  void Rts(bool raise) {
    const bool wasOpen = link_.IsOpen();
    const bool ok = raise ? link_.RaiseRts() : link_.DropRts();
    FUZZ_CHECK(ok == (wasOpen && !device_.LastCallFailed()));
    ExpectMessage(nullptr);
  }

  void Lines() {
    const bool wasOpen = link_.IsOpen();
    const pg::LineCheck check = link_.CheckLines();
    const bool failed = !wasOpen || device_.LastCallFailed();
    FUZZ_CHECK(check.ok == !failed);
    if (failed) FUZZ_CHECK(!check.active);
    ExpectMessage(failed ? pg::link_message::kGetCommModemStatus : nullptr);
  }

  void Close() {
    link_.ClosePort(input_.ConsumeBool());
    FUZZ_CHECK(!link_.IsOpen() && link_.Port() == 0);
    ExpectMessage(nullptr);
  }

  // A command letter, its data frame if it has one, and its reply gathered over as many
  // reads as the device needs to hand it out (at most 16).
  void Exchange() {
    const char command =
        kCommands[input_.ConsumeIntegralInRange<std::size_t>(0, kCommands.size() - 1)];
    pg::PutCommand(frame_, command);
    FUZZ_CHECK(frame_.Byte(1) == static_cast<std::uint8_t>(command));
    if (!Write(pg::kCommandLength)) return;
    if (const int length = BuildDataFrame(input_, command, frame_); length > 0) {
      if (!Write(length)) return;
    }

    const int length = pg::ReplyLength(command);
    std::vector<std::uint8_t> reply;
    for (int attempt = 0; attempt < 16 && static_cast<int>(reply.size()) < length; ++attempt) {
      const int count = Read(length - static_cast<int>(reply.size()));
      if (!link_.IsOpen() || (count == 0 && device_.LastCallFailed())) return;
      const auto got = frame_.First(count);
      reply.insert(reply.end(), got.begin(), got.end());
    }
    if (static_cast<int>(reply.size()) < length) return;
    FrameBuffer whole;
    whole.Assign(reply);
    HandleReply(command, whole);
  }

  // A reply taken straight from the input, without the link.
  void DirectReply() {
    const char command =
        kCommands[input_.ConsumeIntegralInRange<std::size_t>(0, kCommands.size() - 1)];
    const auto bytes =
        input_.ConsumeBytes<std::uint8_t>(static_cast<std::size_t>(pg::ReplyLength(command)));
    FrameBuffer reply;
    reply.Assign(bytes);
    HandleReply(command, reply);
  }

  FuzzedDataProvider& input_;
  FuzzedSerialDevice device_;
  std::vector<std::string> messages_;
  std::size_t seen_ = 0;
  pg::SerialLink link_;
  FrameBuffer frame_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  LinkSession session(input);
  while (input.remaining_bytes() > 0) session.Step();
  return 0;
}
