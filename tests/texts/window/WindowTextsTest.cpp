#include <gtest/gtest.h>

#include "support/TestWindow.h"
#include "texts/InterfaceTexts.h"

namespace kb::texts {
namespace {

using testing::TestWindow;

std::string Shown(app::TKbrn& k, const InterfaceText& entry) {
  controls::Control* c = k.FindControl(entry.control);
  if (entry.kind == TextKind::Hint) return c->OwnHint();
  if (entry.kind == TextKind::RadioItem)
    return k.RGem.Items()[static_cast<std::size_t>(entry.item)];
  if (auto* label = dynamic_cast<controls::Captioned*>(c)) return label->Caption();
  if (auto* check = dynamic_cast<controls::CheckBox*>(c)) return check->Caption();
  return "?";
}

TEST(InterfaceTexts, EveryLanguageSwitchReplacesAllEntries) {
  TestWindow w;
  w->Clan.SetEnabled(true);
  for (int language : {1, 2, 0, 2, 1, 0}) {
    w->Clan.OperatorSelect(language);
    for (const InterfaceText& entry : InterfaceTexts())
      EXPECT_EQ(Shown(*w, entry), entry.In(LanguageFromIndex(language))) << entry.control;
  }
  EXPECT_EQ(w->Ptim.Hint(), "Time of last modification");
}

TEST(InterfaceTexts, LanguageChangeTouchesTextsOnlyAndReordersTheDate) {
  TestWindow w;
  w->RGem.SetItemIndex(2);
  w->Bprg.SetTag(1);
  w->Enu0.SetText("BEEF");
  w->Clan.SetEnabled(true);
  std::vector<bool> enabled;
  for (controls::Control* c : w->Controls()) enabled.push_back(c->Enabled());

  w->Clan.OperatorSelect(1);
  EXPECT_EQ(w->Caption(), "ZORVAN HCS410 PROGRAMOZÓ       ");
  EXPECT_EQ(w->RGem.Items()[2], "Kártya módosítás");
  EXPECT_EQ(w->RGem.ItemIndex(), 2);
  EXPECT_EQ(w->Bprg.Caption(), "&MODIFY");
  EXPECT_EQ(w->Pdat.Caption(), "2026. 12. 14.");
  EXPECT_EQ(w->Enu0.Text(), "BEEF");
  std::size_t i = 0;
  for (controls::Control* c : w->Controls()) EXPECT_EQ(c->Enabled(), enabled[i++]) << c->Name();
}

}  // namespace
}  // namespace kb::texts
