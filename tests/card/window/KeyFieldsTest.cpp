#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "card/KeyCheck.h"
#include "card/KeyDerivation.h"
#include "card/WordEntry.h"
#include "card/window/CardDisplay.h"
#include "card/window/KeyFields.h"
#include "card/window/WordField.h"
#include "support/TestWindow.h"
#include "texts/StationTexts.h"
#include "texts/window/MessagePanel.h"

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

// The hint every field of the key should carry: the check value of the key its four
// fields show, in the window's language.
std::string CheckHint(KeyWindow& w, KeyList list) {
  std::array<std::uint16_t, 4> words{};
  const auto fields = w->KeyFields(list);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = ReadWordField(*fields[i]);
  return texts::StationTextWith(texts::StationText::KeyCheck, texts::CurrentLanguage(*w),
                                KeyCheckText(KeyFromWords(words)));
}

// The operator's backspace at the end of a word field: one key press that changes it.
void Backspace(controls::Edit& field) {
  field.SetEnabled(true);
  field.SetCaret(4);
  field.TypeKey(kKeyBackspace);
}

TEST(KeyCheckHints, FollowTheKeysHoweverTheyChange) {
  struct Way {
    const char* name;
    std::function<void(KeyWindow&)> change;
  };
  const Way ways[] = {
      {"a method chosen", [](KeyWindow& w) { w->Ckg1.OperatorSelect(2); }},
      {"a key press in SER_0, Key1 by Normal",
       [](KeyWindow& w) {
         w->Ckg1.OperatorSelect(2);
         Backspace(w->Ens0);
       }},
      {"a word of Key2 typed", [](KeyWindow& w) { Backspace(w->Ek22); }},
      {"a card shown from the workfile",
       [](KeyWindow& w) {
         CardImage card{};
         for (int i = 0; i < 4; ++i) {
           card[static_cast<std::size_t>(word::Key1 + i)] = static_cast<std::uint16_t>(0x1110 * i);
           card[static_cast<std::size_t>(word::Key2 + i)] = static_cast<std::uint16_t>(0x2220 + i);
         }
         card[word::Ser0] = 0x0777;
         ShowCardImage(*w, card);
       }},
      {"the language chosen",
       [](KeyWindow& w) {
         w->Clan.SetEnabled(true);
         w->Clan.OperatorSelect(2);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    KeyWindow w;
    GenerateKey1(*w);
    GenerateKey2(*w);
    const std::string key1Before = w->Ek10.Hint();
    const std::string key2Before = w->Ek20.Hint();
    way.change(w);
    EXPECT_TRUE(w->Ek10.Hint() != key1Before || w->Ek20.Hint() != key2Before)
        << "the change changes no hint: it shows nothing";
    for (const KeyList list : {KeyList::Key1, KeyList::Key2})
      for (controls::Edit* field : w->KeyFields(list))
        EXPECT_EQ(field->Hint(), CheckHint(w, list)) << field->Name();
  }
}

// Each field of a derived key gets the check value of the whole new key, once: never
// that of a key written halfway, word by word.
TEST(KeyCheckHints, AKeyPressInSer0ShowsEachNewCheckValueOnce) {
  KeyWindow w;
  w->Ckg1.OperatorSelect(2);  // both keys follow the serial number
  w->Ckg2.OperatorSelect(2);
  std::map<std::string, int> hintsShown;
  for (const KeyList list : {KeyList::Key1, KeyList::Key2})
    for (controls::Edit* field : w->KeyFields(list))
      field->Observe([&hintsShown](const controls::Control& control, controls::Property property) {
        if (property == controls::Property::Hint) ++hintsShown[control.Name()];
      });
  Backspace(w->Ens0);
  for (const KeyList list : {KeyList::Key1, KeyList::Key2}) {
    for (controls::Edit* field : w->KeyFields(list)) {
      EXPECT_EQ(hintsShown[field->Name()], 1) << field->Name();
      EXPECT_EQ(field->Hint(), CheckHint(w, list)) << field->Name();
    }
  }
}

}  // namespace
}  // namespace kb::card
