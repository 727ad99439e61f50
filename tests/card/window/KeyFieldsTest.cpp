#include <gtest/gtest.h>

#include "card/KeyDerivation.h"
#include "card/window/KeyFields.h"
#include "support/TestWindow.h"

namespace kb::card {
namespace {

using testing::TestWindow;

// A window in Manual Entry with a filled key table and serial 0x00420123.
struct KeyWindow : TestWindow {
  KeyWindow() {
    auto& t = kbrn->KeyTable;
    t.Entry(KeyList::Key1, 0) = "0123456789ABCDEF";
    t.Entry(KeyList::Key1, 1) = "1111222233334444";
    t.Entry(KeyList::Key2, 0) = "AAAABBBBCCCCDDDD";
    t.Entry(KeyList::Key2, 1) = "5555666677778888";
    for (controls::ComboBox* box : {&kbrn->Cmc1, &kbrn->Cmc2}) box->SetItemIndex(0);
    for (controls::ComboBox* box : {&kbrn->Cmc1, &kbrn->Ckg1, &kbrn->Cmc2, &kbrn->Ckg2})
      box->SetEnabled(true);
    kbrn->Ckg1.SetItemIndex(1);
    kbrn->Ckg2.SetItemIndex(1);
    kbrn->RGem.SetItemIndex(1);
    kbrn->Ens1.SetText("0042");
    kbrn->Ens0.SetText("0123");
  }
  std::array<std::string, 4> Key(KeyList list) {
    auto& k = *kbrn;
    if (list == KeyList::Key1) return {k.Ek10.Text(), k.Ek11.Text(), k.Ek12.Text(), k.Ek13.Text()};
    return {k.Ek20.Text(), k.Ek21.Text(), k.Ek22.Text(), k.Ek23.Text()};
  }
};

using Words = std::array<std::string, 4>;

TEST(GenerateKey, EachMethodOfKey1) {
  KeyWindow w;
  const std::uint64_t mk = KeyFromKeyText("0123456789ABCDEF");
  const std::uint64_t seed = KeyFromKeyText("AAAABBBBCCCCDDDD");
  struct Case {
    int method;
    std::uint64_t key;
  };
  const Case cases[] = {
      {0, 0},
      {1, mk},
      {2, NormalKey(0x00420123, mk)},
      {3, SecureXorKey(mk, seed)},
      {4, SecureDecryptedKey(mk, seed)},
  };
  for (const auto& c : cases) {
    w->Ckg1.OperatorSelect(c.method);
    EXPECT_EQ(w.Key(KeyList::Key1), KeyWordTexts(c.key)) << "method " << c.method;
    EXPECT_EQ(w->Ek10.Enabled(), c.method == 1) << "method " << c.method;
  }
  EXPECT_EQ(KeyWordTexts(mk), (Words{"0123", "4567", "89AB", "CDEF"}));
}

TEST(GenerateKey, SerialChangesDeriveOnlyTheKeysThatDependOnIt) {
  KeyWindow w;
  w->Ckg1.OperatorSelect(1);
  w->Ckg2.OperatorSelect(2);
  const Words key1 = w.Key(KeyList::Key1);
  w->Ens0.SetText("0999");
  EXPECT_EQ(w.Key(KeyList::Key1), key1);  // Simple keeps its fields
  EXPECT_EQ(w.Key(KeyList::Key2),
            KeyWordTexts(NormalKey(0x00420999, KeyFromKeyText("AAAABBBBCCCCDDDD"))));

  // Normal ignores the top four bits of the serial number.
  w->Ckg1.OperatorSelect(2);
  const Words normal = w.Key(KeyList::Key1);
  w->Ens1.SetText("F042");
  EXPECT_EQ(w.Key(KeyList::Key1), normal);
  w->Ens1.SetText("0043");
  EXPECT_NE(w.Key(KeyList::Key1), normal);

  // The check digit enters the serial number.
  w->Ens0.SetText("123X");
  EXPECT_EQ(w.Key(KeyList::Key1),
            KeyWordTexts(NormalKey(0x00431239, KeyFromKeyText("0123456789ABCDEF"))));
}

TEST(GenerateKey, SecureMethodsIgnoreTheSerialAndTheSeedsTopBits) {
  KeyWindow w;
  for (int method : {3, 4}) {
    w->Ckg1.OperatorSelect(method);
    const Words key = w.Key(KeyList::Key1);
    w->Ens0.SetText("7777");
    w->Ens1.SetText("8888");
    EXPECT_EQ(w.Key(KeyList::Key1), key) << method;
    w->KeyTable.Entry(KeyList::Key2, 0) = "AAAABBBBCCCC1DDD";  // only the top digit differs
    w->Ckg1.OperatorSelect(method);
    EXPECT_EQ(w.Key(KeyList::Key1), key) << method;
    w->KeyTable.Entry(KeyList::Key2, 0) = "AAAABBBBCCCCDDDD";
  }

  // Choosing another Key2 source derives Key2 only; Key1 takes the new seed later.
  w->Ckg1.OperatorSelect(3);
  const Words key1 = w.Key(KeyList::Key1);
  w->Cmc2.OperatorSelect(1);
  EXPECT_EQ(w.Key(KeyList::Key2), (Words{"5555", "6666", "7777", "8888"}));
  EXPECT_EQ(w.Key(KeyList::Key1), key1);
  w->Cmc1.OperatorSelect(0);
  EXPECT_NE(w.Key(KeyList::Key1), key1);
}

TEST(GenerateKey, UserMethodsFallBackToSimpleWithNoticeU) {
  KeyWindow w;
  int changes = 0;
  for (int user : {5, 3}) {
    controls::ComboBox& box = user == 5 ? w->Ckg1 : w->Ckg2;
    const int beeps = w.beeper.Count();
    box.OnChange = [&] {
      ++changes;
      user == 5 ? GenerateKey1(*w) : GenerateKey2(*w);
    };
    box.OperatorSelect(user);
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(changes, user == 5 ? 1 : 2);  // the fallback runs no change handling
    EXPECT_EQ(w.beeper.Count(), beeps + 1);
    EXPECT_EQ(w->Messages.NoticeCountdown, 10);
  }
  EXPECT_EQ(w->Pmsg.Caption(), "for User algorithm contact the manufacturer");
  EXPECT_EQ(w.Key(KeyList::Key1), (Words{"0123", "4567", "89AB", "CDEF"}));
  EXPECT_EQ(w.Key(KeyList::Key2), (Words{"AAAA", "BBBB", "CCCC", "DDDD"}));
}

TEST(GenerateKey, KeyFieldsAreEditableOnlyInManualEntryWithSimple) {
  KeyWindow w;
  struct Case {
    int mode, method;
    bool enabled;
  };
  const Case cases[] = {{1, 1, true}, {1, 2, false}, {0, 1, false}, {2, 1, false}, {1, 0, false}};
  for (const auto& c : cases) {
    w->RGem.SetItemIndex(c.mode);
    w->Ckg2.OperatorSelect(c.method);
    for (controls::Edit* f : {&w->Ek20, &w->Ek21, &w->Ek22, &w->Ek23})
      EXPECT_EQ(f->Enabled(), c.enabled) << c.mode << "/" << c.method;
  }
}

TEST(GenerateKey, NoSourceSelectedMeansKeyZero) {
  KeyWindow w;
  w->Cmc1.SetItemIndex(-1);
  GenerateKey1(*w);
  EXPECT_EQ(w.Key(KeyList::Key1), (Words{"0000", "0000", "0000", "0000"}));
}

}  // namespace
}  // namespace kb::card
