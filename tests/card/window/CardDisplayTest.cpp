#include <gtest/gtest.h>

#include "card/KeyDerivation.h"
#include "card/WordText.h"
#include "card/window/CardDisplay.h"
#include "card/window/WordField.h"
#include "support/TestWindow.h"

namespace kb::card {
namespace {

using testing::TestWindow;

TEST(ReadWordField, TheCheckDigitMarkerCountsOnlyInSer0) {
  TestWindow w;
  struct Case {
    controls::Edit* field;
    const char* text;
    std::uint16_t word;
  };
  const Case cases[] = {
      {&w->Ens0, "123X", 0x1239}, {&w->Ens1, "123X", 0x1230}, {&w->Encw, "12AX", 0x12A0},
      {&w->Ens0, "FFFX", 0xFFF2}, {&w->Ens0, "000X", 0x000F}, {&w->Enu0, " 12A", 0x012A},
      {&w->Enu0, "00a1", 0x0001}, {&w->Eos0, "123X", 0x1230}, {&w->Ens0, "X123", 0x0123},
  };
  for (const auto& c : cases) {
    c.field->SetText(c.text);
    EXPECT_EQ(ReadWordField(*c.field), c.word) << c.field->Name() << " " << c.text;
  }
}

CardImage SampleCard() {
  CardImage image{};
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<std::uint16_t>(0x1000 * (i % 16) + i);
  image[word::Config] = 0x12A7;
  image[word::Ser0] = 0x1239;
  image[word::Ser1] = 0x0042;
  image[word::Date] = 10350;
  image[word::Time] = 18607;
  return image;
}

TEST(ShowCardImage, WritesEveryWordButTheTransportCodeAndTakesTheCardsStamp) {
  TestWindow w;
  w->Eot0.SetText("AAAA");
  w->Eot1.SetText("BBBB");
  const CardImage card = SampleCard();
  ShowCardImage(*w, card);

  EXPECT_EQ(w->Encw.Text(), "12AX");
  EXPECT_EQ(w->Ens0.Text(), "1239");  // Auto Chk SER_0 not ticked
  EXPECT_EQ(w->Ens1.Text(), "0042");
  EXPECT_EQ(w->Ek10.Text(), "0000");
  EXPECT_EQ(w->Ek23.Text(), "B00B");
  EXPECT_EQ(w->Enu3.Text(), "F00F");
  EXPECT_EQ(w->Eres.Text(), "1011");
  EXPECT_EQ(w->Eot0.Text(), "AAAA");
  EXPECT_EQ(w->Eot1.Text(), "BBBB");
  EXPECT_EQ(w->CurrentStamp, (Stamp{10350, 18607}));
  EXPECT_EQ(w->Sdsn.Value(), 0x1239);

  // Recorded back: the hidden lowest digit of the configuration word is 0.
  const CardImage again = BuildCardImage(*w);
  EXPECT_EQ(again[word::Config], 0x12A0);
  EXPECT_EQ(again[word::Ser0], 0x1239);
  for (int i : {0, 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
    EXPECT_EQ(again[static_cast<std::size_t>(i)], card[static_cast<std::size_t>(i)])
        << "word " << i;
  EXPECT_EQ(again[word::Transport0], 0xAAAA);
}

TEST(ShowCardImage, WithAutoCheckTheSerialShowsTheMarkerAndTheTwelveSerialBits) {
  TestWindow w;
  w->CBsn.SetChecked(true);
  ShowCardImage(*w, SampleCard());
  EXPECT_EQ(w->Ens0.Text(), "123X");
  EXPECT_EQ(ReadWordField(w->Ens0), 0x1239);
  EXPECT_EQ(w->Sdsn.Value(), 291);
  EXPECT_FALSE(w->SuppressSer0Write);
}

TEST(ShowCardImage, ASerialDependentKey1IsDerivedAfreshWhileKey2KeepsTheRecordedKey) {
  TestWindow w;
  w->KeyTable.Entry(KeyList::Key1, 0) = "0123456789ABCDEF";
  w->Cmc1.SetItemIndex(0);
  w->Cmc2.SetItemIndex(0);
  w->Ckg1.SetItemIndex(2);  // Normal: from the serial number
  w->Ckg2.SetItemIndex(1);
  const CardImage card = SampleCard();
  ShowCardImage(*w, card);
  const auto derived = KeyWordTexts(NormalKey(0x00421239, KeyFromKeyText("0123456789ABCDEF")));
  EXPECT_EQ(w->Ek10.Text(), derived[0]);
  EXPECT_EQ(w->Ek13.Text(), derived[3]);
  EXPECT_EQ(w->Ek20.Text(), FormatWordText(card[word::Key2]));
  EXPECT_EQ(w->Ek23.Text(), FormatWordText(card[word::Key2 + 3]));
}

TEST(BuildCardImage, StampsTheCardWithTheClockAndMakesItCurrent) {
  TestWindow w;
  w.clock.SetLocalNow({2031, 5, 6, 7, 8, 9});
  const CardImage image = BuildCardImage(*w);
  EXPECT_EQ(image[word::Date], PackStamp({2031, 5, 6, 7, 8, 9}).date);
  EXPECT_EQ(image[word::Time], PackStamp({2031, 5, 6, 7, 8, 9}).time);
  EXPECT_EQ(w->CurrentStamp, PackStamp({2031, 5, 6, 7, 8, 9}));
}

}  // namespace
}  // namespace kb::card
