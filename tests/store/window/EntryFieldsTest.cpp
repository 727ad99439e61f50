#include <gtest/gtest.h>

#include "store/WorkfileTestCards.h"
#include "store/window/EntryFields.h"
#include "support/TestWindow.h"

namespace kb::store {
namespace {

using kb::testing::TestWindow;

void ShowCurrentData(app::TKbrn& k, std::array<const char*, 7> texts) {
  const auto fields = k.CurrentDataFields();  // Eocw, Eos0, Eos1, Eou0..Eou3
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i]->SetText(texts[i]);
}

TEST(ClearEntryFields, ZeroesTheColumnButTheKeysAndTheTransportCode) {
  for (const bool autoCheck : {false, true}) {
    TestWindow w;
    w->CBsn.SetChecked(autoCheck);
    for (controls::Edit* field :
         {&w->Edsc, &w->Ens0, &w->Ens1, &w->Enu3, &w->Ehop, &w->Eres, &w->Ek10, &w->Ek23, &w->Eot0})
      field->SetText("ABC1");
    ClearEntryFields(*w);
    EXPECT_EQ(w->Ens0.Text(), autoCheck ? "000X" : "0000");
    EXPECT_EQ(w->Sdsn.Value(), 0);
    EXPECT_EQ(w->Encw.Text(), "000X");
    for (controls::Edit* field : {&w->Edsc, &w->Ens1, &w->Enu3, &w->Ehop, &w->Eres})
      EXPECT_EQ(field->Text(), "0000") << field->Name();
    for (controls::Edit* field : {&w->Ek10, &w->Ek23, &w->Eot0}) EXPECT_EQ(field->Text(), "ABC1");
  }
}

TEST(CopyCardToEntryFields, TakesTheCardsWordsWithTheMarkers) {
  for (const bool autoCheck : {false, true}) {
    TestWindow w;
    w->CBsn.SetChecked(autoCheck);
    w->Edsc.SetText("DDDD");
    w->Eot1.SetText("EEEE");
    ShowCurrentData(*w, {"1234", "1239", "0042", "0A00", "0B00", "0C00", "0D00"});
    CopyCardToEntryFields(*w);
    EXPECT_EQ(w->Encw.Text(), "123X");
    EXPECT_EQ(w->Ens0.Text(), autoCheck ? "123X" : "1239");
    EXPECT_EQ(w->Sdsn.Value(), autoCheck ? 0x123 : 0x1239);
    EXPECT_EQ(w->Ens1.Text(), "0042");
    EXPECT_EQ(w->Enu0.Text(), "0A00");
    EXPECT_EQ(w->Enu3.Text(), "0D00");
    EXPECT_EQ(w->Edsc.Text(), "DDDD");
    EXPECT_EQ(w->Eot1.Text(), "EEEE");
  }
}

TEST(CardIsBlank, OnlyTheLowDigitOfTheConfigurationWordMayBeSet) {
  struct Case {
    std::array<const char*, 7> current;
    bool blank;
  };
  const Case cases[] = {
      {{"000F", "0000", "0000", "0000", "0000", "0000", "0000"}, true},
      {{"    ", "    ", "    ", "    ", "    ", "    ", "    "}, true},
      {{"0010", "0000", "0000", "0000", "0000", "0000", "0000"}, false},
      {{"0000", "0001", "0000", "0000", "0000", "0000", "0000"}, false},
      {{"0000", "0000", "8000", "0000", "0000", "0000", "0000"}, false},
      {{"0000", "0000", "0000", "0000", "0000", "0000", "0001"}, false},
  };
  TestWindow w;
  for (const Case& c : cases) {
    ShowCurrentData(*w, c.current);
    EXPECT_EQ(CardIsBlank(*w), c.blank)
        << c.current[0] << c.current[1] << c.current[2] << c.current[6];
  }
}

TEST(TakeTransportCode, ZeroForABlankCardKey2ForAKnownCardUnchangedOtherwise) {
  TestWindow w;
  RecordCardInTable(w->Workfile, 2, 1, testing::Card(2, 1));
  RecordCardInTable(w->Workfile, 4, 1, testing::Card(4, 1));
  w->Ek22.SetText("2222");
  w->Ek23.SetText("3333");

  w->Eot0.SetText("AAAA");
  ShowCurrentData(*w, {"0000", "0000", "0000", "0000", "0000", "0000", "0000"});
  TakeTransportCode(*w, 0, 0);
  EXPECT_EQ(w->Eot0.Text(), "0000");
  EXPECT_EQ(w->Eot1.Text(), "0000");

  ShowCurrentData(*w, {"0000", "0009", "0001", "0000", "0000", "0000", "0000"});
  w->Eot0.SetText("AAAA");
  TakeTransportCode(*w, 9, 1);
  EXPECT_EQ(w->Eot0.Text(), "AAAA");

  ShowCurrentData(*w, {"0000", "0004", "0001", "0000", "0000", "0000", "0000"});
  TakeTransportCode(*w, 4, 1);
  EXPECT_EQ(w->Eot0.Text(), "2222");
  EXPECT_EQ(w->Eot1.Text(), "3333");
  EXPECT_EQ(w->Workfile.CurrentPosition, 2);
}

}  // namespace
}  // namespace kb::store
