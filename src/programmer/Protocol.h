#pragma once
// The programmer's command protocol: command letters, frame and reply lengths, and
// the pure operations that fill and read frames in the frame buffer.
//
// Every exchange starts with a one-byte command letter. 'P', 'D', 'M' and 'S' are
// followed, in a separate write, by a data frame of fixed length; the programmer
// answers after the frame. There are no start bytes or length fields: both sides
// know every length from the letter. Every number in a frame is a 16-bit word,
// low byte first, at an odd position 1, 3, 5, ...
//
// Nothing here talks to the link or reports anything: callers read the results.

#include <array>
#include <cstdint>

#include "card/ManufacturerKeyTable.h"
#include "programmer/FrameBuffer.h"
#include "texts/IdentificationText.h"

namespace kb::programmer {

using texts::kIdentificationText;

// The protocol version words a programmer must report, in reply order, after its
// identification text.
inline constexpr std::uint16_t kProtocolVersionWord1 = 1033;  // 0x0409
inline constexpr std::uint16_t kProtocolVersionWord2 = 293;   // 0x0125

// Command letters.
namespace command {
inline constexpr char kIdentify = 'Q';
inline constexpr char kReadKeyTable = 'L';
inline constexpr char kPollCard = 'W';
inline constexpr char kReadCard = 'R';
inline constexpr char kProgramCard = 'P';
inline constexpr char kDeleteCard = 'D';
inline constexpr char kModifyCard = 'M';
inline constexpr char kStoreKeyTable = 'S';
}  // namespace command

// Reply bytes.
namespace reply {
inline constexpr std::uint8_t kCardPresent = 'Y';
inline constexpr std::uint8_t kCardAbsent = 'N';
inline constexpr std::uint8_t kDone = 'S';
inline constexpr std::uint8_t kFailed = 'E';
inline constexpr std::uint8_t kIntegrityError = 'I';
inline constexpr std::uint8_t kWrongTransportCode = 'T';
// Card programming error numbers, answered to 'P' only.
inline constexpr std::uint8_t kFirstCardError = 0x80;  // 128
inline constexpr std::uint8_t kLastCardError = 0x95;   // 149
}  // namespace reply

// Lengths in bytes.
inline constexpr int kCommandLength = 1;
inline constexpr int kIdentificationReplyLength = 34;
inline constexpr int kKeyTableDataLength = 80;  // the 40 key words before the checksum
inline constexpr int kKeyTableFrameLength = 82;
inline constexpr int kCardPresenceReplyLength = 1;
inline constexpr int kCardDataReplyLength = 14;
inline constexpr int kProgramFrameLength = 40;
inline constexpr int kDeleteFrameLength = 4;
inline constexpr int kModifyFrameLength = 18;
inline constexpr int kResultReplyLength = 1;

// The length of the data frame that follows a command letter (0: none), and the
// length of the programmer's reply to it (0: not a command).
[[nodiscard]] int FrameLengthAfter(char command);
[[nodiscard]] int ReplyLength(char command);

// Puts a command letter at byte 1.
void PutCommand(FrameBuffer& frame, char command);

// word = byte[pos] + 256 * byte[pos + 1]; pos advances by 2.
[[nodiscard]] std::uint16_t GetWord(const FrameBuffer& frame, int& pos);
// byte[pos] = low byte, byte[pos + 1] = high byte; pos advances by 2.
void PutWord(FrameBuffer& frame, int& pos, std::uint16_t word);

// The sum, modulo 65536, of the n / 2 words from byte 1 on.
[[nodiscard]] std::uint16_t FrameChecksum(const FrameBuffer& frame, int n);
// Stores FrameChecksum(n) as the word at byte n + 1.
void PutChecksum(FrameBuffer& frame, int n);
// Whether the word at byte n + 1 equals FrameChecksum(n).
[[nodiscard]] bool ChecksumMatches(const FrameBuffer& frame, int n);

// Judges a 34-byte identification reply: bytes 1-30 against kIdentificationText
// byte for byte (no case folding, blanks count), and the words at 31 and 33
// against the protocol version words. The text is judged first by the caller.
struct IdentityCheck {
  bool textMatches = false;
  bool versionMatches = false;
};
[[nodiscard]] IdentityCheck CheckIdentity(const FrameBuffer& frame);

// The 82-byte key table frame (the reply to 'L' and the frame after 'S'): the
// Key1 list, then the Key2 list, entry by entry, word 0 first, each word text
// through ParseWordText (a non-hex character counts as digit 0; a short entry
// reads its missing words as 0); then the checksum of the 80 bytes.
void FillKeyTableFrame(FrameBuffer& frame, const card::ManufacturerKeyTable& table);
// The table held in an 82-byte key table frame, each word through FormatWordText.
// Does not look at the checksum: the caller checks ChecksumMatches(frame, 80).
[[nodiscard]] card::ManufacturerKeyTable ReadKeyTableFrame(const FrameBuffer& frame);

// The 40-byte program frame: words 0..19 of the card image in order.
void FillProgramFrame(FrameBuffer& frame, const std::array<std::uint16_t, 20>& words);
// The 4-byte delete frame: transport code words 0 and 1.
void FillDeleteFrame(FrameBuffer& frame, std::uint16_t transport0, std::uint16_t transport1);
// The 18-byte modify frame: configuration word, SER_0, SER_1, USR_0..USR_3,
// transport code words 0 and 1.
void FillModifyFrame(FrameBuffer& frame, const std::array<std::uint16_t, 9>& words);

// The seven words of a 14-byte card data reply: configuration word, SER_0, SER_1,
// USR_0..USR_3.
[[nodiscard]] std::array<std::uint16_t, 7> ReadCardData(const FrameBuffer& frame);

// The card presence reply to 'W'.
enum class CardPresence { Present, Absent, ProtocolError };
[[nodiscard]] CardPresence ClassifyCardPresence(std::uint8_t byte);

// The result byte after 'P', 'D' or 'M'.
enum class ActionResult {
  Done,                  // 'S'
  Failed,                // 'E': the programmer reports the operation failed
  Integrity,             // 'I': data integrity error
  WrongTransportCode,    // 'T'
  CardProgrammingError,  // 0x80..0x95, after 'P' only
  ProtocolError,         // any other byte
};
[[nodiscard]] ActionResult ClassifyActionResult(char command, std::uint8_t byte);

// The result byte after 'S'.
enum class StoreResult { Stored, Integrity, SavingError };
[[nodiscard]] StoreResult ClassifyStoreResult(std::uint8_t byte);

}  // namespace kb::programmer
