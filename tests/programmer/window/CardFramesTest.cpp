#include <gtest/gtest.h>

#include <fstream>

#include "card/KeyDerivation.h"
#include "programmer/Protocol.h"
#include "programmer/window/CardFrames.h"
#include "programmer/window/KeyTableLoad.h"
#include "support/TestWindow.h"

namespace kb::programmer {
namespace {

using testing::TestWindow;

void FillKeyTableReply(FrameBuffer& frame, std::uint16_t firstWord) {
  int pos = 1;
  for (int i = 0; i < 40; ++i) PutWord(frame, pos, static_cast<std::uint16_t>(firstWord + i));
  PutChecksum(frame, kKeyTableDataLength);
}

TEST(LoadKeyTable, TakesAMatchingTableDerivesBothKeysAndClearsTheEditedFlag) {
  TestWindow w;
  w->Ckg1.SetItemIndex(1);
  w->Ckg2.SetItemIndex(1);
  w->Cmc1.SetItemIndex(1);
  w->Cmc2.SetItemIndex(0);
  w->Run.KeysEdited = true;
  FillKeyTableReply(w->Frame, 0x1000);
  const KeyTableLoad load = LoadKeyTable(*w);
  EXPECT_TRUE(load.checksumMatched);
  EXPECT_EQ(w->KeyTable.Entry(card::KeyList::Key1, 1), "1004100510061007");
  EXPECT_EQ(w->KeyTable.Entry(card::KeyList::Key2, 4), "1024102510261027");
  EXPECT_EQ(w->Ek10.Text(), "1004");
  EXPECT_EQ(w->Ek23.Text(), "1017");
  EXPECT_FALSE(w->Run.KeysEdited);

  BuildKeyTableFrame(*w);
  FrameBuffer expected;
  FillKeyTableReply(expected, 0x1000);
  for (int i = 1; i <= kKeyTableFrameLength; ++i)
    EXPECT_EQ(w->Frame.Byte(i), expected.Byte(i)) << i;
}

TEST(LoadKeyTable, ABadChecksumTakesTheDefaultKeysFromTheConfigurationFile) {
  TestWindow w;
  w->Ckg1.SetItemIndex(1);
  w->Cmc1.SetItemIndex(0);
  {
    std::ofstream keys(w.dir.Path() / "HcsKeys.txt");
    for (int i = 0; i < 10; ++i) keys << "0123456789ABCDE" << i << "\n";
  }
  FillKeyTableReply(w->Frame, 0x1000);
  w->Frame.SetByte(81, static_cast<std::uint8_t>(w->Frame.Byte(81) + 1));
  KeyTableLoad load = LoadKeyTable(*w);
  EXPECT_FALSE(load.checksumMatched);
  EXPECT_TRUE(load.defaultsError.empty());
  EXPECT_EQ(w->KeyTable.Entry(card::KeyList::Key2, 4), "0123456789ABCDE9");
  EXPECT_EQ(w->Ek13.Text(), "CDE0");

  // Without the file the table holds key 0 and the reason is given.
  std::filesystem::remove(w.dir.Path() / "HcsKeys.txt");
  load = LoadKeyTable(*w);
  EXPECT_NE(load.defaultsError.find("HcsKeys.txt"), std::string::npos);
  EXPECT_EQ(w->Ek13.Text(), "0000");
}

TEST(CardFrames, DataFramesCarryTheFieldsWordsWithTheirMarkers) {
  TestWindow w;
  w->Encw.SetText("12AX");
  w->Ens0.SetText("123X");
  w->Ens1.SetText("0042");
  w->Eot0.SetText("BEEF");
  w->Eot1.SetText("CAFE");
  w->Enu3.SetText("0007");
  BuildProgramFrame(*w);
  EXPECT_EQ(w->Frame.Byte(11), 0xA0);
  EXPECT_EQ(w->Frame.Byte(12), 0x12);
  EXPECT_EQ(w->Frame.Byte(13), 0x39);
  EXPECT_EQ(w->Frame.Byte(14), 0x12);
  EXPECT_EQ(w->Frame.Byte(31), 0x07);
  EXPECT_EQ(w->Frame.Byte(39), 0xFE);
  EXPECT_EQ(w->Frame.Byte(40), 0xCA);

  BuildDeleteFrame(*w);
  EXPECT_EQ((std::array{w->Frame.Byte(1), w->Frame.Byte(2), w->Frame.Byte(3), w->Frame.Byte(4)}),
            (std::array<std::uint8_t, 4>{0xEF, 0xBE, 0xFE, 0xCA}));

  BuildModifyFrame(*w);
  EXPECT_EQ(w->Frame.Byte(1), 0xA0);
  EXPECT_EQ(w->Frame.Byte(3), 0x39);
  EXPECT_EQ(w->Frame.Byte(5), 0x42);
  EXPECT_EQ(w->Frame.Byte(13), 0x07);
  EXPECT_EQ(w->Frame.Byte(18), 0xCA);
}

TEST(CardFrames, CardDataFillsAndClearsTheCurrentDataColumn) {
  TestWindow w;
  int pos = 1;
  for (std::uint16_t word : std::array<std::uint16_t, 7>{0x1234, 0x5678, 0x9ABC, 1, 2, 3, 0xFFFF})
    PutWord(w->Frame, pos, word);
  ShowCurrentData(*w);
  EXPECT_EQ(w->Eocw.Text(), "1234");
  EXPECT_EQ(w->Eos0.Text(), "5678");
  EXPECT_EQ(w->Eos1.Text(), "9ABC");
  EXPECT_EQ(w->Eou3.Text(), "FFFF");
  ClearCurrentData(*w);
  for (app::Edit* field : w->CurrentDataFields()) EXPECT_EQ(field->Text(), "    ");
}

// A read-back that differs from what was sent marks the field; the mark stays while the
// field shows the same word and goes when it shows another.
TEST(CardFrames, AReadBackMarksTheWordsThatDifferUntilTheFieldShowsAnother) {
  TestWindow w;
  const auto show = [&w](std::uint16_t ser0) {
    int pos = 1;
    for (std::uint16_t word : std::array<std::uint16_t, 7>{0x12A5, ser0, 0x0042, 1, 2, 3, 4})
      PutWord(w->Frame, pos, word);
    ShowCurrentData(*w);
  };
  show(0x1334);
  // The configuration word's lowest digit is the chip's own: only SER_0 differs.
  EXPECT_TRUE(MarkReadBackDifferences(*w, {0x12A0, 0x1234, 0x0042, 1, 2, 3, 4}));
  EXPECT_EQ(w->Eos0.GetFont().color, controls::Color::Red);
  EXPECT_EQ(w->Eos0.Hint(), "Sent: 1234");
  for (controls::Edit* field : {&w->Eocw, &w->Eos1, &w->Eou0, &w->Eou3}) {
    EXPECT_NE(field->GetFont().color, controls::Color::Red) << field->Name();
    EXPECT_EQ(field->Hint(), "") << field->Name();
  }
  show(0x1334);
  EXPECT_EQ(w->Eos0.GetFont().color, controls::Color::Red) << "the same word keeps its mark";
  show(0x1234);
  EXPECT_EQ(w->Eos0.GetFont().color, controls::Color::Black);
  EXPECT_EQ(w->Eos0.Hint(), "");

  EXPECT_TRUE(MarkReadBackDifferences(*w, {0x12A0, 0x1334, 0x0042, 1, 2, 3, 4}));
  ClearCurrentData(*w);
  EXPECT_EQ(w->Eos0.GetFont().color, controls::Color::Black);
  EXPECT_EQ(w->Eos0.Hint(), "");
}

}  // namespace
}  // namespace kb::programmer
