#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/WordText.h"
#include "programmer/Protocol.h"

namespace kb::programmer {
namespace {

FrameBuffer FrameOf(const std::vector<std::uint8_t>& bytes) {
  FrameBuffer frame;
  frame.Assign(bytes);
  return frame;
}

std::vector<std::uint8_t> BytesOf(const FrameBuffer& frame, int n) {
  const auto span = frame.First(n);
  return {span.begin(), span.end()};
}

card::ManufacturerKeyTable TableOfAll(const std::string& entry) {
  card::ManufacturerKeyTable table;
  for (auto& list : table.lists) list.fill(entry);
  return table;
}

TEST(FrameBuffer, PositionsOutsideOneTo131ReadZeroAndIgnoreWrites) {
  FrameBuffer frame;
  frame.SetByte(1, 0x11);
  frame.SetByte(131, 0x22);
  frame.SetByte(0, 0x33);
  frame.SetByte(132, 0x44);
  EXPECT_EQ(frame.Byte(1), 0x11);
  EXPECT_EQ(frame.Byte(131), 0x22);
  EXPECT_EQ(frame.Byte(0), 0);
  EXPECT_EQ(frame.Byte(132), 0);
  EXPECT_EQ(frame.Byte(-5), 0);
  EXPECT_EQ(frame.First(200).size(), 131u);
  EXPECT_EQ(frame.First(-1).size(), 0u);
  EXPECT_EQ(frame.First(2)[0], 0x11);
}

TEST(Protocol, WordsAreLowByteFirstAndAdvanceThePosition) {
  FrameBuffer frame;
  int pos = 3;
  PutWord(frame, pos, 0x1234);
  PutWord(frame, pos, 0xABCD);
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(BytesOf(frame, 6), (std::vector<std::uint8_t>{0, 0, 0x34, 0x12, 0xCD, 0xAB}));
  pos = 3;
  EXPECT_EQ(GetWord(frame, pos), 0x1234);
  EXPECT_EQ(GetWord(frame, pos), 0xABCD);
  EXPECT_EQ(pos, 7);

  // A word at the last position loses its high byte and reads it back as 0.
  pos = 131;
  PutWord(frame, pos, 0xBEEF);
  pos = 131;
  EXPECT_EQ(GetWord(frame, pos), 0x00EF);
}

TEST(Protocol, KeyTableChecksumIsTheSumOfTheFortyWordsModulo65536) {
  struct Case {
    const char* entry;
    std::uint16_t checksum;
  };
  // 40 x 0xFFFF = 0x27FFD8 and 40 x 0x1234 = 0x2D820, both taken modulo 65536.
  for (const Case c : {Case{"FFFFFFFFFFFFFFFF", 0xFFD8}, Case{"1234123412341234", 0xD820}}) {
    FrameBuffer frame;
    FillKeyTableFrame(frame, TableOfAll(c.entry));
    EXPECT_EQ(FrameChecksum(frame, kKeyTableDataLength), c.checksum) << c.entry;
    EXPECT_EQ(frame.Byte(81), c.checksum & 0xFF) << c.entry;
    EXPECT_EQ(frame.Byte(82), c.checksum >> 8) << c.entry;
    EXPECT_TRUE(ChecksumMatches(frame, kKeyTableDataLength)) << c.entry;

    frame.SetByte(40, static_cast<std::uint8_t>(frame.Byte(40) ^ 0x01));
    EXPECT_FALSE(ChecksumMatches(frame, kKeyTableDataLength)) << c.entry;
  }
}

TEST(Protocol, ChecksumOfAnOddCountIgnoresTheLastByte) {
  const FrameBuffer frame = FrameOf({0x01, 0x00, 0x02, 0x00, 0x7F});
  EXPECT_EQ(FrameChecksum(frame, 5), 3);
  EXPECT_EQ(FrameChecksum(frame, 0), 0);
}

TEST(Protocol, KeyTableFramePlacesEveryEntryWordZeroFirst) {
  card::ManufacturerKeyTable table;
  table.Entry(card::KeyList::Key1, 0) = "0123456789ABCDEF";
  table.Entry(card::KeyList::Key1, 4) = "12G4 bcd00000000";  // non-hex characters read as 0
  table.Entry(card::KeyList::Key2, 0) = "FEDC";              // a short entry: missing words are 0
  table.Entry(card::KeyList::Key2, 4) = "1111222233334444";

  FrameBuffer frame;
  FillKeyTableFrame(frame, table);
  EXPECT_EQ(BytesOf(frame, 8),
            (std::vector<std::uint8_t>{0x23, 0x01, 0x67, 0x45, 0xAB, 0x89, 0xEF, 0xCD}));
  // Key1 entry 4 starts at byte 1 + 8 * 4.
  EXPECT_EQ(frame.Byte(33), 0x04);
  EXPECT_EQ(frame.Byte(34), 0x12);
  EXPECT_EQ(frame.Byte(35), 0x00);
  EXPECT_EQ(frame.Byte(36), 0x00);
  // Key2 entry 0 at byte 41, Key2 entry 4 word 3 at byte 41 + 32 + 6.
  EXPECT_EQ(frame.Byte(41), 0xDC);
  EXPECT_EQ(frame.Byte(42), 0xFE);
  EXPECT_EQ(frame.Byte(43), 0x00);
  EXPECT_EQ(frame.Byte(79), 0x44);
  EXPECT_EQ(frame.Byte(80), 0x44);
  EXPECT_TRUE(ChecksumMatches(frame, kKeyTableDataLength));

  const card::ManufacturerKeyTable back = ReadKeyTableFrame(frame);
  EXPECT_EQ(back.Entry(card::KeyList::Key1, 0), "0123456789ABCDEF");
  EXPECT_EQ(back.Entry(card::KeyList::Key1, 4), "1204000000000000");
  EXPECT_EQ(back.Entry(card::KeyList::Key2, 0), "FEDC000000000000");
  EXPECT_EQ(back.Entry(card::KeyList::Key2, 4), "1111222233334444");
  EXPECT_EQ(back.Entry(card::KeyList::Key2, 1), "0000000000000000");
}

std::vector<std::uint8_t> IdentificationReply(const std::string& text, std::uint16_t v1,
                                              std::uint16_t v2) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(static_cast<std::uint8_t>(v1 & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(v1 >> 8));
  bytes.push_back(static_cast<std::uint8_t>(v2 & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(v2 >> 8));
  return bytes;
}

TEST(Protocol, IdentityJudgesTextAndVersionApart) {
  const std::string right = "ZORVAN HCS410 PROGRAMMER.     ";
  ASSERT_EQ(kIdentificationText, right);

  // A matching programmer's reply ends with 09 04 25 01.
  const auto good = IdentificationReply(right, 1033, 293);
  EXPECT_EQ(std::vector<std::uint8_t>(good.end() - 4, good.end()),
            (std::vector<std::uint8_t>{0x09, 0x04, 0x25, 0x01}));

  struct Case {
    const char* name;
    std::vector<std::uint8_t> reply;
    bool textMatches;
    bool versionMatches;
  };
  const Case cases[] = {
      {"matching", good, true, true},
      {"case differs", IdentificationReply("Zorvan HCS410 PROGRAMMER.     ", 1033, 293), false,
       true},
      {"four blanks and a NUL",
       IdentificationReply(std::string("ZORVAN HCS410 PROGRAMMER.    ") + '\0', 1033, 293), false,
       true},
      {"version 1033/294", IdentificationReply(right, 1033, 294), true, false},
      {"versions swapped", IdentificationReply(right, 293, 1033), true, false},
      {"both wrong", IdentificationReply("ZORVAN HCS400 PROGRAMMER.     ", 1, 2), false, false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.reply.size(), static_cast<std::size_t>(kIdentificationReplyLength)) << c.name;
    const IdentityCheck check = CheckIdentity(FrameOf(c.reply));
    EXPECT_EQ(check.textMatches, c.textMatches) << c.name;
    EXPECT_EQ(check.versionMatches, c.versionMatches) << c.name;
  }
}

TEST(Protocol, ProgramFrameCarriesTheTwentyWordsInOrder) {
  std::array<std::uint16_t, 20> words{};
  for (std::size_t i = 0; i < words.size(); ++i)
    words[i] = static_cast<std::uint16_t>(0x0100 * i + i);
  words[5] = card::ParseWordText("12AX");  // Encw ending in the X marker

  FrameBuffer frame;
  FillProgramFrame(frame, words);
  EXPECT_EQ(frame.Byte(11), 0xA0);
  EXPECT_EQ(frame.Byte(12), 0x12);
  EXPECT_EQ(frame.Byte(1), 0x00);
  EXPECT_EQ(frame.Byte(3), 0x01);
  EXPECT_EQ(frame.Byte(4), 0x01);
  EXPECT_EQ(frame.Byte(39), 0x13);  // transport code word 1 = 0x1313
  EXPECT_EQ(frame.Byte(40), 0x13);
  EXPECT_EQ(frame.Byte(41), 0x00);  // nothing beyond the 40 bytes
}

TEST(Protocol, DeleteAndModifyFramesAndCardData) {
  FrameBuffer frame;
  FillDeleteFrame(frame, 0xA1B2, 0xC3D4);
  EXPECT_EQ(BytesOf(frame, kDeleteFrameLength),
            (std::vector<std::uint8_t>{0xB2, 0xA1, 0xD4, 0xC3}));

  FillModifyFrame(frame, {0x1110, 0x2221, 0x3332, 0x4443, 0x5554, 0x6665, 0x7776, 0x8887, 0x9998});
  EXPECT_EQ(BytesOf(frame, kModifyFrameLength),
            (std::vector<std::uint8_t>{0x10, 0x11, 0x21, 0x22, 0x32, 0x33, 0x43, 0x44, 0x54, 0x55,
                                       0x65, 0x66, 0x76, 0x77, 0x87, 0x88, 0x98, 0x99}));

  const FrameBuffer reply =
      FrameOf({0xA0, 0x12, 0x0F, 0x00, 0x34, 0x12, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0xFF, 0xFF});
  EXPECT_EQ(ReadCardData(reply),
            (std::array<std::uint16_t, 7>{0x12A0, 0x000F, 0x1234, 0x0001, 0x0002, 0x0003, 0xFFFF}));
}

TEST(Protocol, ResultBytesAreClassifiedByCommand) {
  struct Case {
    char command;
    std::uint8_t byte;
    ActionResult result;
  };
  const Case cases[] = {
      {'P', 'S', ActionResult::Done},
      {'D', 'S', ActionResult::Done},
      {'M', 'E', ActionResult::Failed},
      {'P', 'I', ActionResult::Integrity},
      {'D', 'T', ActionResult::WrongTransportCode},
      {'P', 0x80, ActionResult::CardProgrammingError},
      {'P', 0x85, ActionResult::CardProgrammingError},
      {'P', 0x95, ActionResult::CardProgrammingError},
      {'P', 0x96, ActionResult::ProtocolError},
      {'P', 0x7F, ActionResult::ProtocolError},
      {'M', 0x85, ActionResult::ProtocolError},
      {'D', 0x80, ActionResult::ProtocolError},
      {'P', 's', ActionResult::ProtocolError},
      {'P', 0x00, ActionResult::ProtocolError},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyActionResult(c.command, c.byte), c.result)
        << c.command << " 0x" << std::hex << int{c.byte};

  EXPECT_EQ(ClassifyStoreResult('S'), StoreResult::Stored);
  EXPECT_EQ(ClassifyStoreResult('I'), StoreResult::Integrity);
  EXPECT_EQ(ClassifyStoreResult('E'), StoreResult::SavingError);
  EXPECT_EQ(ClassifyStoreResult(0x80), StoreResult::SavingError);

  EXPECT_EQ(ClassifyCardPresence('Y'), CardPresence::Present);
  EXPECT_EQ(ClassifyCardPresence('N'), CardPresence::Absent);
  EXPECT_EQ(ClassifyCardPresence('y'), CardPresence::ProtocolError);
}

TEST(Protocol, LengthsFollowTheCommandLetter) {
  struct Case {
    char command;
    int frame;
    int reply;
  };
  const Case cases[] = {{'Q', 0, 34}, {'L', 0, 82}, {'W', 0, 1},  {'R', 0, 14}, {'P', 40, 1},
                        {'D', 4, 1},  {'M', 18, 1}, {'S', 82, 1}, {'X', 0, 0},  {'q', 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(FrameLengthAfter(c.command), c.frame) << c.command;
    EXPECT_EQ(ReplyLength(c.command), c.reply) << c.command;
  }
}

}  // namespace
}  // namespace kb::programmer
