#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "store/AtomicFile.h"
#include "store/TestFiles.h"
#include "store/WorkfileName.h"
#include "store/window/SettingsControls.h"
#include "support/TestWindow.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;
using kb::testing::TestWindow;
using testing::WriteRawFile;

// What the settings put into the controls.
struct Restored {
  int language, port, source1, method1, source2, method2, mode;
  bool modifyAll, autoCheck;
  std::array<const char*, 8> words;  // Ens0, Ens1, Edsc, Encw, Ehop, Eres, Eot0, Eot1
};

void ExpectRestored(app::TKbrn& k, const Restored& r) {
  EXPECT_EQ(k.Clan.ItemIndex(), r.language);
  EXPECT_EQ(k.Cpsp.ItemIndex(), r.port);
  EXPECT_EQ(k.Cmc1.ItemIndex(), r.source1);
  EXPECT_EQ(k.Ckg1.ItemIndex(), r.method1);
  EXPECT_EQ(k.Cmc2.ItemIndex(), r.source2);
  EXPECT_EQ(k.Ckg2.ItemIndex(), r.method2);
  EXPECT_EQ(k.RGem.ItemIndex(), r.mode);
  EXPECT_EQ(k.CBma.Checked(), r.modifyAll);
  EXPECT_EQ(k.CBsn.Checked(), r.autoCheck);
  const std::array<controls::Edit*, 8> fields = {&k.Ens0, &k.Ens1, &k.Edsc, &k.Encw,
                                                 &k.Ehop, &k.Eres, &k.Eot0, &k.Eot1};
  for (std::size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(fields[i]->Text(), r.words[i]) << fields[i]->Name();
}

std::string FileText(const fs::path& path) { return ReadWholeFile(path).value_or("<missing>"); }

TEST(Settings, WithoutAStartFileTheBuiltInRecordApplies) {
  TestWindow w;
  ExpectRestored(*w, {0,
                      1,
                      0,
                      1,
                      0,
                      1,
                      1,
                      false,
                      false,
                      {"001X", "0000", "0000", "000X", "0000", "0000", "0000", "0000"}});
  EXPECT_EQ(w->Sdsn.Value(), 1);
  EXPECT_EQ(w->Cmc1.Items()[0], "ZORVAN1");
  EXPECT_EQ(w->Cmc2.Items()[4], "ManufDD2");
  EXPECT_EQ(w->Workfile.OpenName, "Newfile");
  EXPECT_FALSE(LoadSettings(*w));
  EXPECT_EQ(w->SettingsRecord, BuiltInSettingsRecord());
  EXPECT_EQ(w->Workfile.SelectedName, "Newfile");  // kept when nothing is read
}

TEST(Settings, AnEmptyStartFileIsPassedOverForTheBackupBesideIt) {
  TestWindow w;
  WriteRawFile(w.dir.Path() / "HcsStart.txt", "");
  WriteRawFile(w.dir.Path() / "HcsStart.bak",
               std::string(kBuiltInHeader) +
                   "\r\n000101100 001X00000000000X0000000000000000\r\n"
                   "A1\r\nB1\r\nC1\r\nD1\r\nE1\r\nA2\r\nB2\r\nC2\r\nD2\r\nE2\r\nShop\r\n");
  w.Start();
  ExpectRestored(*w, {0,
                      0,
                      0,
                      1,
                      0,
                      1,
                      1,
                      false,
                      false,
                      {"001X", "0000", "0000", "000X", "0000", "0000", "0000", "0000"}});
  EXPECT_EQ(w->Cmc1.Items()[0], "A1");
  EXPECT_EQ(w->Workfile.OpenName, "Shop");
}

// A start file's lines: the header, line 2 and the names and workfile name after it.
std::string StartFile(const std::string& line2, const std::string& workfile = "Shop") {
  return std::string(kBuiltInHeader) + "\r\n" + line2 +
         "\r\nK1a\r\nK1b\r\nK1c\r\nK1d\r\nK1e\r\nK2a\r\nK2b\r\nK2c\r\nK2d\r\nK2e\r\n" + workfile +
         "\r\n";
}

TEST(Settings, TheBackupIsReadWithoutTheMainItsNamesInWindows1250) {
  TestWindow w;
  // Choices 0 3 4 4 1 2 2 1 0 blank; Ehop "A1X " (a field saved while edited).
  const std::string line2 = std::string("0344122") + "10 " + "001X" + "0000" + "0000" + "000X" +
                            "A1X " + "0000" + "0000" + "0000";
  WriteRawFile(w.dir.Path() / "HcsStart.bak", StartFile(line2, "Werkstatt\xE1"));
  w.Start();
  ExpectRestored(*w, {0,
                      3,
                      4,
                      4,
                      1,
                      2,
                      2,
                      true,
                      false,
                      {"001X", "0000", "0000", "000X", "A1X0", "0000", "0000", "0000"}});
  EXPECT_EQ(w->Cmc1.Items()[4], "K1e");
  EXPECT_EQ(w->Cmc2.Items()[0], "K2a");
  EXPECT_EQ(w->Workfile.OpenName, "Werkstattá");
  EXPECT_EQ(w->Ccdf.Text(), "Werkstattá");
  EXPECT_TRUE(fs::exists(WorkfilePath(w.dir.Path(), "Werkstattá", ".kbw")));
  EXPECT_EQ(w->Messages.PendingNotices.size(), 0u) << "a missing start file is passed over quietly";
}

// A start file whose lines do not have the form of a settings file is not taken: its
// damaged characters would otherwise become choices. The panel says what is used
// instead, in the language of what is used; the hint names each file, the line and the
// character.
TEST(Settings, ADamagedStartFileIsRefusedAndThePanelSaysWhatIsUsedInstead) {
  // Choices 0 3 7 4 1 4 2 1 x blank: Key1 source 7 and Key2 method 4 would be taken,
  // the lower-case x where a tick belongs is not.
  const std::string damaged = std::string("0374142") + "1x " + "001X" + "0000" + "0000" + "000X" +
                              "a1X?" + "0000" + "0000" + "0000";
  const std::string whole = "010101100 001X00000000000X0000000000000000";
  const std::string hungarian = "130101100 001X00000000000X0000000000000000";
  const struct {
    const char* what;
    std::string main;    // HcsStart.txt; empty: none
    std::string backup;  // HcsStart.bak; empty: none
    int method2;         // Ckg2 as started
    const char* panel;
    const char* hint;
  } kCases[] = {
      {"damaged main, whole backup", StartFile(damaged), StartFile(hungarian), 1,
       "SÉRÜLT INDÍTÓFÁJL, MÁSOLAT HASZNÁLVA",
       "HcsStart.txt: a 2. sor 9. karaktere nem olyan érték, amit a Keyburn oda ír. Helyette a "
       "HcsStart.bak érvényes."},
      {"damaged main, no backup", StartFile(damaged), "", 1, "START FILE DAMAGED, DEFAULTS USED",
       "HcsStart.txt: line 2, character 9 is not a value Keyburn writes there. HcsStart.bak: "
       "missing. The built-in settings are used."},
      {"no main, damaged backup", "", "\x01\x02\x03\r\n" + StartFile(kBuiltInHeader.data()), 1,
       "START FILE DAMAGED, DEFAULTS USED",
       "HcsStart.txt: missing. HcsStart.bak: line 1 is not a header of 30 characters. The "
       "built-in settings are used."},
      {"both damaged", StartFile(whole).substr(0, 76), StartFile(whole, std::string(21, 'W')), 1,
       "START FILE DAMAGED, DEFAULTS USED",
       "HcsStart.txt: only 2 of its 13 lines. HcsStart.bak: line 13 is not a workfile name of "
       "at most 20 characters. The built-in settings are used."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TestWindow w;
    if (!c.main.empty()) WriteRawFile(w.dir.Path() / "HcsStart.txt", c.main);
    if (!c.backup.empty()) WriteRawFile(w.dir.Path() / "HcsStart.bak", c.backup);
    w.Start();
    EXPECT_EQ(w->Ckg2.ItemIndex(), c.method2);
    EXPECT_EQ(w->Pmsg.Caption(), c.panel);
    EXPECT_EQ(w->Pmsg.Hint(), c.hint);
    ASSERT_EQ(w->Messages.PendingNotices.size(), 1u) << "shown again once the run is idle";
    EXPECT_EQ(w->Messages.PendingNotices.front().first, c.panel);
  }
}

// A choice digit outside its list does not make the file damaged: the file is taken and
// the choice takes its replacement value (an unacceptable language is German, an
// unacceptable Key2 method Zero Key). Nothing of it is silent: the panel asks to check
// the file, and the hint names each replaced character and what is used, in the
// window's language.
TEST(Settings, AChoiceOutsideItsListIsReplacedAndTheHintSaysWhatIsUsed) {
  const std::string words = "001X0000000000000000000000000000";
  const struct {
    const char* what;
    std::string main;    // HcsStart.txt
    std::string backup;  // HcsStart.bak; empty: none
    Restored restored;
    const char* panel;
    const char* hint;
  } kCases[] = {
      {"Key1 source 7, Key2 method 4, Auto Chk SER_0 9",
       StartFile("037414219 " + words),
       "",
       {0,
        3,
        0,
        4,
        1,
        0,
        2,
        true,
        false,
        {"001X", "0000", "0000", "0000", "0000", "0000", "0000", "0000"}},
       "CHECK HcsStart.txt",
       "HcsStart.txt: line 2, character 3 (7) is outside its list: K1a is used. HcsStart.txt: "
       "line 2, character 6 (4) is outside its list: Zero Key is used. HcsStart.txt: line 2, "
       "character 9 (9) is neither 0 nor 1: \"Autocheck SER_0\" is not ticked."},
      {"language 7: German",
       StartFile("710101100 " + words),
       "",
       {2,
        1,
        0,
        1,
        0,
        1,
        1,
        false,
        false,
        {"001X", "0000", "0000", "0000", "0000", "0000", "0000", "0000"}},
       "HcsStart.txt PRÜFEN",
       "HcsStart.txt: Zeile 2, Zeichen 1 (7) liegt außerhalb der Liste: Deutsch gilt."},
      {"Hungarian, User1 and entry mode 9",
       StartFile("100500920 " + words),
       "",
       {1,
        0,
        0,
        1,
        0,
        0,
        1,
        false,
        false,
        {"001X", "0000", "0000", "0000", "0000", "0000", "0000", "0000"}},
       "ELLENŐRIZZE: HcsStart.txt",
       "HcsStart.txt: a 2. sor 4. karaktere (5) a User1, amit indításkor nem vesz át: Simple "
       "érvényes. HcsStart.txt: a 2. sor 7. karaktere (9) kívül esik a listán: Kézi bevitel "
       "érvényes. HcsStart.txt: a 2. sor 8. karaktere (2) nem 0 és nem 1: \"Minden adat mód.\" "
       "nincs bejelölve."},
      {"a damaged main, a backup with port 8",
       StartFile("x10101100 " + words),
       StartFile("080101100 " + words),
       {0,
        0,
        0,
        1,
        0,
        1,
        1,
        false,
        false,
        {"001X", "0000", "0000", "0000", "0000", "0000", "0000", "0000"}},
       "START FILE DAMAGED, BACKUP USED",
       "HcsStart.txt: line 2, character 1 is not a value Keyburn writes there. HcsStart.bak: "
       "line 2, character 2 (8) is outside its list: COM1 is used. HcsStart.bak is used "
       "instead."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TestWindow w;
    WriteRawFile(w.dir.Path() / "HcsStart.txt", c.main);
    if (!c.backup.empty()) WriteRawFile(w.dir.Path() / "HcsStart.bak", c.backup);
    w.Start();
    ExpectRestored(*w, c.restored);
    EXPECT_EQ(w->Workfile.OpenName, "Shop") << "the rest of the file is taken";
    EXPECT_EQ(w->Pmsg.Caption(), c.panel);
    EXPECT_EQ(w->Pmsg.Hint(), c.hint);
    ASSERT_EQ(w->Messages.PendingNotices.size(), 1u) << "shown again once the run is idle";
    EXPECT_EQ(w->Messages.PendingNotices.front().first, c.panel);
  }
}

TEST(Settings, SavedPairIsIdenticalLeavesTheStartFileAloneAndRestoresAtTheNextStart) {
  TestWindow w;
  const std::string start = std::string(kBuiltInHeader) +
                            "\r\n010101100*001X00000000000X0000000000000000\r\n"
                            "A1\r\nB1\r\nC1\r\nD1\r\nE1\r\nA2\r\nB2\r\nC2\r\nD2\r\nE2\r\nShop\r\n";
  WriteRawFile(w.dir.Path() / "HcsStart.txt", start);
  w.Start();

  w->Clan.SetItemIndex(1);
  w->Cpsp.SetItemIndex(6);
  w->Cmc2.SetItemIndex(3);
  w->Ckg1.SetItemIndex(5);  // User1
  w->CBsn.SetChecked(true);
  w->Eres.SetText("BEEF");
  w->Edsc.SetText("12 4");  // a field being edited is saved as it stands
  w->Cmc1.SetItemText(2, "Gyártó");
  CaptureSettings(*w);
  ASSERT_TRUE(SaveSettings(*w));

  const std::string saved = FileText(w.dir.Path() / "Settings.txt");
  EXPECT_EQ(saved, FileText(w.dir.Path() / "Settings.bak"));
  EXPECT_EQ(FileText(w.dir.Path() / "HcsStart.txt"), start);
  const std::string expectedLine2 =
      "160531101*" + w->Ens0.Text() + "0000" + "12 4" + "000X" + "0000" + "BEEF" + "0000" + "0000";
  EXPECT_EQ(saved.substr(32, 44), expectedLine2 + "\r\n");
  EXPECT_THAT(saved, ::testing::HasSubstr("\r\nGy\xE1rt\xF3\r\n"));
  EXPECT_THAT(saved, ::testing::EndsWith("\r\nD2\r\nE2\r\nShop\r\n"));

  // Removed first: MinGW's copy_file refuses to overwrite even when told to.
  fs::remove(w.dir.Path() / "HcsStart.txt");
  fs::copy_file(w.dir.Path() / "Settings.txt", w.dir.Path() / "HcsStart.txt");
  w.Start();
  EXPECT_EQ(w->Ckg1.ItemIndex(), 1);  // User1 is not accepted when read: Simple
  EXPECT_EQ(w->Clan.ItemIndex(), 1);
  EXPECT_EQ(w->Cpsp.ItemIndex(), 6);
  EXPECT_EQ(w->Cmc2.ItemIndex(), 3);
  EXPECT_TRUE(w->CBsn.Checked());
  EXPECT_EQ(w->Eres.Text(), "BEEF");
  EXPECT_EQ(w->Edsc.Text(), "1204");
  EXPECT_EQ(w->Cmc1.Items()[2], "Gyártó");
  EXPECT_EQ(w->SettingsRecord[39], '*');  // the spare character travels unchanged
}

TEST(Settings, BoxesFireNoChangeHandlersClicksFireOnRealChangesAndWordsComeLast) {
  TestWindow w;
  int clicks = 0;
  int changes = 0;
  w->RGem.OnClick = [&clicks] { ++clicks; };
  w->CBma.OnClick = [&clicks] { ++clicks; };
  for (controls::ComboBox* box : {&w->Clan, &w->Cpsp, &w->Cmc1, &w->Ckg1, &w->Cmc2, &w->Ckg2})
    box->OnChange = [&changes] { ++changes; };

  SettingsRecord record = BuiltInSettingsRecord();
  const std::string choices = "234432011 0234";  // mode 0, both boxes ticked, SER_0 "0234"
  std::copy(choices.begin(), choices.end(), record.begin() + 30);
  w->SettingsRecord = record;
  ApplySettings(*w);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(changes, 0);
  ExpectRestored(*w, {2,
                      3,
                      4,
                      4,
                      3,
                      2,
                      0,
                      true,
                      true,
                      {"0234", "0000", "0000", "000X", "0000", "0000", "0000", "0000"}});
  // Ticking Auto Chk SER_0 rewrites Ens0 from the decimal box; the stored SER_0 comes after.
  EXPECT_EQ(w->Sdsn.Value(), 0x234);

  ApplySettings(*w);
  EXPECT_EQ(clicks, 2);
}

TEST(Settings, AWriteFailureIsShownAndTheOtherFileStillWritten) {
  TestWindow w;
  w->WriteHook = [](WriteStep step, const fs::path& target) {
    return step == WriteStep::WriteBytes && target.filename() == "Settings.txt" ? ENOSPC : 0;
  };
  CaptureSettings(*w);
  EXPECT_FALSE(SaveSettings(*w));
  EXPECT_EQ(w->Pmsg.Caption(), "SETTINGS NOT SAVED");
  EXPECT_THAT(w->Pmsg.Hint(), ::testing::HasSubstr("\"Settings.txt\""));
  EXPECT_THAT(w->Pmsg.Hint(), ::testing::Not(::testing::HasSubstr("Settings.bak")));
  EXPECT_FALSE(fs::exists(w.dir.Path() / "Settings.txt"));
  EXPECT_TRUE(fs::exists(w.dir.Path() / "Settings.bak"));
  EXPECT_FALSE(fs::exists(w.dir.Path() / "HcsStart.txt"));
}

}  // namespace
}  // namespace kb::store
