#include <gtest/gtest.h>

#include "app/StartUp.h"
#include "programmer/PortMap.h"
#include "store/SettingsFile.h"
#include "store/TestFiles.h"
#include "support/TestWindow.h"

namespace kb::app {
namespace {

using testing::TestWindow;

TEST(StartUp, LeavesEveryWordFieldDisabledAndTheRunArmed) {
  TestWindow w;
  for (Edit* field : w->WordFields()) {
    EXPECT_FALSE(field->Enabled()) << field->Name();
    EXPECT_EQ(field->MaxLength(), 4) << field->Name();
    EXPECT_EQ(field->Tag(), 4) << field->Name();
    EXPECT_FALSE(field->TabStop()) << field->Name();
    EXPECT_EQ(field->GetFont().family, "Courier");
    EXPECT_TRUE(field->GetFont().bold);
  }
  for (Edit* key : {&w->Ek10, &w->Ek11, &w->Ek12, &w->Ek13, &w->Ek20, &w->Ek21, &w->Ek22, &w->Ek23})
    EXPECT_EQ(key->Text(), "    ") << key->Name();
  for (Edit* field : w->CurrentDataFields()) EXPECT_EQ(field->Text(), "    ") << field->Name();
  for (Edit* user : {&w->Enu0, &w->Enu1, &w->Enu2, &w->Enu3}) EXPECT_EQ(user->Text(), "0000");

  EXPECT_EQ(w->Caption(), "ZORVAN HCS410 PROGRAMMER       ");
  EXPECT_EQ(w->FontCharset(), 238);
  EXPECT_EQ(w->Tsht.Interval(), 100);
  EXPECT_TRUE(w->Tsht.Running());
  EXPECT_EQ(w->Tsht.DueAtMs(), 100);
  EXPECT_EQ(w->Run.State, 100);
  EXPECT_FALSE(w->Run.FirstCard);
  EXPECT_EQ(w->Pdat.Caption(), "14. 12. 2026.");
  EXPECT_EQ(w->Ptim.Caption(), "10: 20: 14.");
}

TEST(StartUp, ControlsSitAtTheirDesignPlaces) {
  TestWindow w;
  EXPECT_EQ(w->Bounds(), (controls::Rect{219, 209, 638, 454}));
  struct Place {
    const char* name;
    controls::Rect bounds;
  };
  const Place places[] = {
      {"Edsc", {256, 80, 49, 21}},   {"Ens0", {256, 168, 49, 21}},  {"Ek13", {168, 152, 49, 21}},
      {"Ek20", {168, 336, 49, 21}},  {"Eot1", {400, 320, 49, 21}},  {"Eou0", {384, 280, 49, 21}},
      {"Cpsp", {24, 24, 65, 24}},    {"Ccdf", {272, 16, 105, 24}},  {"Sdsn", {144, 104, 73, 28}},
      {"RGem", {488, 16, 121, 73}},  {"Bprg", {520, 320, 89, 41}},  {"Bext", {528, 184, 73, 33}},
      {"Bsrc", {112, 48, 49, 25}},   {"Pmsg", {240, 384, 369, 25}}, {"Pcdn", {424, 24, 41, 17}},
      {"Label20", {456, 328, 0, 0}}, {"Label34", {24, 8, 0, 0}},
  };
  for (const auto& p : places) {
    const controls::Control* control = w->FindControl(p.name);
    ASSERT_NE(control, nullptr) << p.name;
    EXPECT_EQ(control->Bounds(), p.bounds) << p.name;
  }
  // 27 word fields, 7 boxes, the spin edit, 2 check boxes, the radio group, 9
  // buttons, 4 panels, 34 labels and the timer.
  EXPECT_EQ(w->Controls().size(), 27u + 7 + 1 + 2 + 1 + 9 + 4 + 34 + 1);
}

TEST(StartUp, DesignCaptionsItemsAndKeyboardOrder) {
  TestWindow w;
  EXPECT_EQ(w->Cpsp.Items().size(), 8u);
  EXPECT_EQ(w->Cpsp.Items()[7], "COM8");
  EXPECT_EQ(w->Ckg1.Items()[4], "Secure Decrypted");
  EXPECT_EQ(w->Ckg2.Items()[3], "User2");
  EXPECT_EQ(w->Cmc2.Items()[0], "ZORVAN2");
  EXPECT_EQ(w->Bprg.Caption(), "&PROGRAM");
  EXPECT_EQ(w->Bext.Caption(), "E&XIT");
  EXPECT_TRUE(w->Bext.Cancel());
  EXPECT_EQ(w->Sdsn.MaxValue(), 65534);
  EXPECT_EQ(w->Sdsn.Value(), 1);  // follows the default SER_0 "001X" that start-up restores

  std::vector<std::string> tabStops;
  for (const controls::Control* control : w->Controls())
    if (control->TabStop()) tabStops.push_back(control->Name());
  EXPECT_EQ(tabStops, (std::vector<std::string>{"Ccdf", "CBma", "RGem", "Bopn"}));

  for (const controls::Control* c : std::initializer_list<const controls::Control*>{
           &w->Bprg, &w->Bdel, &w->Bsrc, &w->CBsn, &w->Clan, &w->Cmc1, &w->Ckg1, &w->Cmc2,
           &w->Ckg2})
    EXPECT_FALSE(c->Enabled()) << c->Name();
  for (const controls::Control* c : std::initializer_list<const controls::Control*>{
           &w->Cpsp, &w->Ccdf, &w->Sdsn, &w->RGem, &w->CBma, &w->Bext, &w->Bfst, &w->Bprr, &w->Bnxt,
           &w->Blst})
    EXPECT_TRUE(c->Enabled()) << c->Name();
}

TEST(ShowTitle, FollowsTheLanguageBox) {
  TestWindow w;
  const std::string english = "ZORVAN HCS410 PROGRAMMER " + std::string(6, ' ');
  for (int index : {-1, 0, 2}) {
    w->Clan.SetItemIndex(index);
    w->ShowTitle();
    EXPECT_EQ(w->Caption(), english) << index;
  }
  w->Clan.SetItemIndex(1);
  w->ShowTitle();
  EXPECT_EQ(w->Caption(), "ZORVAN HCS410 PROGRAMOZÓ " + std::string(6, ' '));
}

// The port map is read before the window exists, but its notice is made once the
// settings have chosen the window's language, and says in it how many lines were
// ignored; the hint says which and why.
TEST(StartUp, ThePortMapNoticeSpeaksTheLanguageOfTheSettings) {
  TestWindow w;
  store::SettingsFileContent german;
  german.record = store::BuiltInSettingsRecord();
  german.workfileName = "Newfile";
  store::SettingsChoices choices = store::DecodeSettings(german.record);
  choices.language = 2;
  store::EncodeSettings(german.record, choices);
  store::testing::WriteRawFile(w.dir.Path() / "HcsStart.txt", store::WriteSettingsFile(german));
  w.Start();
  ASSERT_EQ(w->Clan.ItemIndex(), 2);

  const int beeps = w.beeper.Count();
  ShowPortMapNotice(*w, programmer::ParsePortMap("COM1 /dev/ttyUSB0\nCOM9\nCOM1 /dev/ttyUSB1\n"));
  EXPECT_EQ(w->Pmsg.Caption(), "Ports.txt: 2 Zeilen ignoriert");
  EXPECT_EQ(w->Pmsg.Hint(),
            "Ports.txt: 2 Zeilen ignoriert\n"
            "Zeile 2: COM9 (kein Gerät nach dem Portnamen)\n"
            "Zeile 3: COM1 /dev/ttyUSB1 (COM1 steht schon in einer früheren Zeile)");
  EXPECT_EQ(w.beeper.Count(), beeps + 1);
  EXPECT_EQ(w->Tsht.Interval(), 3000) << "the notice stands before the first status text";

  programmer::PortMapFile unreadable;
  unreadable.readError = programmer::PortMapReadError::TooLarge;
  ShowPortMapNotice(*w, unreadable);
  EXPECT_EQ(w->Pmsg.Caption(), "Ports.txt nicht lesbar");
  EXPECT_EQ(w->Pmsg.Hint(), "Ports.txt nicht lesbar: zu groß für eine Portzuordnung");

  TestWindow english;
  const int quiet = english.beeper.Count();
  ShowPortMapNotice(*english, programmer::ParsePortMap("COM3 /dev/ttyUSB0\n"));
  EXPECT_EQ(english.beeper.Count(), quiet) << "a clean map says nothing";
  EXPECT_EQ(english->Tsht.Interval(), 100);
}

}  // namespace
}  // namespace kb::app
