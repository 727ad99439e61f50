#include <gtest/gtest.h>

#include "card/Stamp.h"
#include "card/WordText.h"
#include "card/window/WordField.h"
#include "store/AtomicFile.h"
#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileTestCards.h"
#include "store/window/CardPaging.h"
#include "store/window/WorkfileControls.h"
#include "support/TestWindow.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;
using kb::testing::TestWindow;

// Cards with SER_0 2, 4, ..., 2n and SER_1 1 in the open workfile (memory only).
void PutCards(TestWindow& w, int count) {
  for (int i = 1; i <= count; ++i) {
    const auto ser0 = static_cast<std::uint16_t>(2 * i);
    RecordCardInTable(w->Workfile, ser0, 1, testing::Card(ser0, 1));
  }
}

void EnterSerial(app::TKbrn& k, std::uint16_t ser0, std::uint16_t ser1) {
  card::WriteWordField(k.Ens0, ser0);
  card::WriteWordField(k.Ens1, ser1);
}

struct MoveButtons {
  bool first, prior, next, last;
  friend bool operator==(const MoveButtons&, const MoveButtons&) = default;
};

MoveButtons Buttons(app::TKbrn& k) {
  return {k.Bfst.Enabled(), k.Bprr.Enabled(), k.Bnxt.Enabled(), k.Blst.Enabled()};
}

std::ostream& operator<<(std::ostream& out, const MoveButtons& b) {
  return out << b.first << b.prior << b.next << b.last;
}

TEST(Navigation, InputFromFileSetsTheMoveButtonsByThePositionOfTheEntrySerial) {
  struct Case {
    int cards;
    std::uint16_t ser0, ser1;
    MoveButtons expected;
  };
  const Case cases[] = {
      {3, 2, 1, {false, false, true, true}},    // the first card
      {3, 1, 7, {false, false, true, true}},    // below every card: position 1
      {3, 4, 1, {true, true, true, true}},      // a middle card
      {3, 3, 0, {true, true, true, true}},      // between the first and the second
      {3, 6, 1, {true, true, false, false}},    // the last card
      {3, 7, 0, {true, true, false, false}},    // above every card
      {0, 2, 1, {false, false, false, false}},  // an empty workfile
  };
  for (const Case& c : cases) {
    TestWindow w;
    PutCards(w, c.cards);
    w->RGem.SetItemIndex(0);
    EnterSerial(*w, c.ser0, c.ser1);
    UpdateNavigation(*w);
    EXPECT_EQ(Buttons(*w), c.expected) << c.cards << " cards, " << c.ser0 << "/" << c.ser1;
    EXPECT_TRUE(w->Ccdf.Enabled());
    EXPECT_FALSE(w->Bsrc.Enabled());
  }
}

TEST(Navigation, ManualEntryAndModifyCardSearchButDoNotPage) {
  for (int mode : {1, 2}) {
    TestWindow w;
    PutCards(w, 3);
    w->RGem.SetItemIndex(mode);
    w->Bopn.SetEnabled(true);
    EnterSerial(*w, 4, 1);
    UpdateNavigation(*w);
    EXPECT_EQ(Buttons(*w), (MoveButtons{false, false, false, false})) << mode;
    EXPECT_FALSE(w->Bopn.Enabled());
    EXPECT_FALSE(w->Ccdf.Enabled());
    EXPECT_TRUE(w->Bsrc.Enabled());
  }
}

TEST(Navigation, PagingShowsEachCardInTurn) {
  TestWindow w;
  PutCards(w, 3);
  w->RGem.SetItemIndex(0);
  EnterSerial(*w, 4, 1);
  UpdateNavigation(*w);

  struct Step {
    controls::Button* button;
    const char* ser0;
    MoveButtons after;
  };
  const Step steps[] = {
      {&w->Bfst, "0002", {false, false, true, true}},
      {&w->Bnxt, "0004", {true, true, true, true}},
      {&w->Blst, "0006", {true, true, false, false}},
      {&w->Bprr, "0004", {true, true, true, true}},
  };
  for (const Step& s : steps) {
    s.button->Click();
    EXPECT_EQ(w->Ens0.Text(), s.ser0) << s.button->Name();
    EXPECT_EQ(Buttons(*w), s.after) << s.button->Name();
  }
}

TEST(Navigation, OpeningShowsTheFirstCardWithButtonsFromTheSoughtPositionAndPriorThenClears) {
  TestWindow w;
  Workfile other = testing::TableOf(3);
  other.OpenName = "Other";
  ASSERT_TRUE(WriteWorkfileFiles(w.dir.Path(), other).Ok());
  w->RGem.SetItemIndex(0);
  UpdateNavigation(*w);
  EnterSerial(*w, 5, 1);

  w->Ccdf.OperatorType("Other");
  w->Bopn.Click();
  EXPECT_EQ(w->Workfile.OpenName, "Other");
  EXPECT_EQ(w->Pcdn.Caption(), "    3");
  EXPECT_EQ(w->Ens0.Text(), "0002");
  EXPECT_EQ(w->Workfile.CurrentPosition, 1);
  EXPECT_EQ(Buttons(*w), (MoveButtons{true, true, false, false}));  // 5/1 would stand at slot 3

  w.clock.SetLocalNow({2030, 3, 4, 5, 6, 8});
  w->Bprr.Click();
  EXPECT_EQ(w->Workfile.CurrentPosition, 1);  // recomputed from the cleared serial
  for (controls::Edit* field : {&w->Ens0, &w->Ens1, &w->Enu0, &w->Edsc, &w->Eot0})
    EXPECT_EQ(field->Text(), "0000") << field->Name();
  EXPECT_EQ(w->Encw.Text(), "000X");
  EXPECT_NE(w->Ek10.Text(), "    ");  // keys derived anew
  EXPECT_EQ(w->CurrentStamp, card::PackStamp({2030, 3, 4, 5, 6, 8}));
  EXPECT_EQ(w->Ptim.Caption(), "05: 06: 08.");
}

TEST(Navigation, TheWorkfileBoxOffersOpeningOnlyForAnotherName) {
  TestWindow w;
  w->RGem.SetItemIndex(0);
  struct Case {
    const char* typed;
    const char* selected;
    bool offered;
  };
  const Case cases[] = {
      {"Newfile", "Newfile", false},
      {"NEWFILE", "NEWFILE", true},  // the open name is compared exactly
      {"Other", "Other", true},
      {"A23456789B23456789C23", "A23456789B23456789C2", true},
  };
  for (const Case& c : cases) {
    w->Bopn.SetEnabled(false);
    w->Ccdf.OperatorType(c.typed);
    EXPECT_EQ(w->Workfile.SelectedName, c.selected);
    EXPECT_EQ(w->Bopn.Enabled(), c.offered) << c.typed;
  }
  w->Ccdf.OperatorType("Other");
  w->Bopn.Click();
  EXPECT_EQ(w->Workfile.OpenName, "Other");
  EXPECT_EQ(fs::file_size(w.dir.Path() / "Other.kbw"), 48u);
  EXPECT_FALSE(fs::exists(w.dir.Path() / "Other.bak"));
  EXPECT_EQ(w->Ccdf.Items().back(), "Other");
  EXPECT_FALSE(w->Bopn.Enabled());
  EXPECT_EQ(w->Pcdn.Caption(), "    0");
  w->Ccdf.OperatorType("Other");
  EXPECT_FALSE(w->Bopn.Enabled());
}

TEST(ShowCard, ACardBringsItsTransportCodeOnlyWhenTheCardInTheProgrammerIsNotBlank) {
  for (const bool blank : {true, false}) {
    TestWindow w;
    PutCards(w, 2);
    card::CardImage& slot = w->Workfile.Slot(2);
    slot[card::word::Config] = 0x12A7;
    slot[card::word::Transport0] = 0x1111;
    slot[card::word::Transport1] = 0x2222;
    slot[card::word::Date] = 10350;
    slot[card::word::Time] = 18607;
    for (controls::Edit* field : w->CurrentDataFields()) field->SetText("0000");
    if (!blank) w->Eou2.SetText("0001");
    ShowCard(*w, 2);
    EXPECT_EQ(w->Ens0.Text(), "0004");
    EXPECT_EQ(w->Encw.Text(), "12AX");
    EXPECT_EQ(w->Eot0.Text(), blank ? "0000" : "1111");
    EXPECT_EQ(w->Eot1.Text(), blank ? "0000" : "2222");
    EXPECT_EQ(w->Pdat.Caption(), card::DateText(10350, 0));
    EXPECT_EQ(w->Ptim.Caption(), card::TimeText(18607));
  }
}

TEST(ShowCardBySerial, ShowsTheCardOrTheFirstAndOnlyClearsInAnEmptyWorkfile) {
  TestWindow w;
  PutCards(w, 3);
  ShowCardBySerial(*w, 6, 1);
  EXPECT_EQ(w->Ens0.Text(), "0006");
  ShowCardBySerial(*w, 5, 1);
  EXPECT_EQ(w->Ens0.Text(), "0002");
  EXPECT_EQ(w->Workfile.CurrentPosition, 1);

  TestWindow empty;
  empty->Eot0.SetText("ABCD");
  empty->Enu1.SetText("1234");
  const card::Stamp stamp = empty->CurrentStamp;
  empty.clock.SetLocalNow({2030, 1, 1, 0, 0, 0});
  ShowCardBySerial(*empty, 5, 1);
  EXPECT_EQ(empty->Enu1.Text(), "0000");
  EXPECT_EQ(empty->Eot0.Text(), "ABCD");
  EXPECT_EQ(empty->Ek10.Text(), "    ");
  EXPECT_EQ(empty->CurrentStamp, stamp);
}

TEST(Search, FindsTheCardOrBeepsAndShowsTheLastCardBelowThenSwitchesToInputFromFile) {
  struct Case {
    int cards;
    std::uint16_t ser0, ser1;
    bool found;
    const char* shown;
  };
  const Case cases[] = {
      {5, 4, 1, true, "0004"},        {5, 7, 1, false, "0006"},  // between slots 3 and 4: slot 3
      {5, 4, 2, false, "0004"},       {5, 1, 1, false, "0002"},  // below every card: slot 1
      {5, 99, 1, false, "000A"},                                 // above every card: the last
      {50, 0xFFFE, 1, false, "0062"},                            // full: slot 49, never 50
      {50, 100, 1, true, "0064"},
  };
  for (const Case& c : cases) {
    TestWindow w;
    PutCards(w, c.cards);
    int modeChanges = 0;
    w->RGem.OnClick = [&modeChanges] { ++modeChanges; };
    EnterSerial(*w, c.ser0, c.ser1);
    const int beeps = w.beeper.Count();
    w->Bsrc.SetEnabled(true);
    w->Bsrc.Click();
    EXPECT_EQ(w.beeper.Count(), beeps + (c.found ? 0 : 1)) << c.ser0;
    EXPECT_EQ(w->Ens0.Text(), c.shown) << c.ser0;
    EXPECT_EQ(w->RGem.ItemIndex(), 0);
    EXPECT_EQ(modeChanges, 1);
    EXPECT_FALSE(w->Bsrc.Enabled());  // navigation follows the new mode
    EXPECT_TRUE(w->Ccdf.Enabled());
  }
}

TEST(Search, InAnEmptyWorkfileClearsTheFieldsAndDerivesTheKeys) {
  TestWindow w;
  EnterSerial(*w, 0x1234, 0x0056);
  w->Bsrc.SetEnabled(true);
  const int beeps = w.beeper.Count();
  w->Bsrc.Click();
  EXPECT_EQ(w.beeper.Count(), beeps + 1);
  EXPECT_EQ(w->Ens0.Text(), "0000");
  EXPECT_EQ(w->Ens1.Text(), "0000");
  for (controls::Edit* key : {&w->Ek10, &w->Ek13, &w->Ek20, &w->Ek23})
    EXPECT_NE(key->Text(), "    ");
  EXPECT_EQ(Buttons(*w), (MoveButtons{false, false, false, false}));
  EXPECT_EQ(w->RGem.ItemIndex(), 0);
}

}  // namespace
}  // namespace kb::store
