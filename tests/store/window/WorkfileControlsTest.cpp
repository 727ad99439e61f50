#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "app/ControlRules.h"
#include "card/Stamp.h"
#include "card/WordText.h"
#include "card/window/CardDisplay.h"
#include "card/window/WordField.h"
#include "programmer/window/ProgrammingRun.h"
#include "store/AtomicFile.h"
#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileTestCards.h"
#include "store/window/WorkfileControls.h"
#include "support/RunStory.h"
#include "support/TestWindow.h"
#include "texts/window/MessagePanel.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;
using kb::testing::RunStory;
using kb::testing::TestWindow;
using ::testing::HasSubstr;
using testing::WriteRawFile;
using texts::StandingMessage;

// The serial number and a user word that tells cards apart, in the entry fields.
void Enter(app::TKbrn& k, std::uint16_t ser0, std::uint16_t ser1, std::uint16_t user0 = 0) {
  card::WriteWordField(k.Ens0, ser0);
  card::WriteWordField(k.Ens1, ser1);
  card::WriteWordField(k.Enu0, user0);
}

std::string File(TestWindow& w, const std::string& name) {
  return ReadWholeFile(w.dir.Path() / name).value_or("<missing>");
}

// Both files hold exactly the table in memory.
void ExpectSaved(TestWindow& w, const std::string& name = "Newfile") {
  EXPECT_EQ(File(w, name + ".kbw"), SerializeWorkfile(w->Workfile));
  EXPECT_EQ(File(w, name + ".bak"), SerializeWorkfile(w->Workfile));
}

std::vector<SerialNumber> Serials(const Workfile& workfile) {
  std::vector<SerialNumber> serials;
  for (int p = 1; p <= workfile.CardCount; ++p)
    serials.push_back({workfile.Slot(p)[card::word::Ser0], workfile.Slot(p)[card::word::Ser1]});
  return serials;
}

// Cards with SER_0 2, 4, ..., 2n and SER_1 1 in the open workfile, saved.
void FillWorkfile(TestWindow& w, int count) {
  for (int i = 1; i <= count; ++i) {
    const auto ser0 = static_cast<std::uint16_t>(2 * i);
    RecordCardInTable(w->Workfile, ser0, 1, testing::Card(ser0, 1));
  }
  ASSERT_TRUE(SaveWorkfile(*w));
}

TEST(WorkfileControls, ANewWorkfileIsItsMainFileAloneUntilTheFirstChange) {
  TestWindow w;
  EXPECT_EQ(w->Ccdf.Items(), std::vector<std::string>{"Newfile"});
  EXPECT_EQ(w->Ccdf.Text(), "Newfile");
  EXPECT_EQ(fs::file_size(w.dir.Path() / "Newfile.kbw"), 48u);
  EXPECT_FALSE(fs::exists(w.dir.Path() / "Newfile.bak"));
  EXPECT_EQ(w->Pcdn.Caption(), "    0");
  EXPECT_FALSE(w->Bopn.Enabled());

  Enter(*w, 4, 9);
  EXPECT_EQ(RecordCard(*w, 4, 9), RecordOutcome::Inserted);
  ExpectSaved(w);
  EXPECT_EQ(w->Pcdn.Caption(), "    1");
}

TEST(WorkfileControls, CardsStandInSerialOrderAndARecordedSerialIsReplacedInPlace) {
  TestWindow w;
  Enter(*w, 4, 9, 0xAAAA);
  EXPECT_EQ(RecordCard(*w, 4, 9), RecordOutcome::Inserted);
  Enter(*w, 5, 1, 0xBBBB);
  EXPECT_EQ(RecordCard(*w, 5, 1), RecordOutcome::Inserted);
  EXPECT_EQ(Serials(w->Workfile), (std::vector<SerialNumber>{{4, 9}, {5, 1}}));

  w.clock.SetLocalNow({2031, 5, 6, 7, 8, 10});
  Enter(*w, 4, 9, 0xCCCC);
  EXPECT_EQ(RecordCard(*w, 4, 9), RecordOutcome::Replaced);
  EXPECT_EQ(w->Workfile.CardCount, 2);
  EXPECT_EQ(w->Workfile.CurrentPosition, 1);
  EXPECT_EQ(w->Workfile.Slot(1)[card::word::User0], 0xCCCC);
  EXPECT_EQ(w->Workfile.Slot(2)[card::word::User0], 0xBBBB);
  const card::Stamp stamp = card::PackStamp({2031, 5, 6, 7, 8, 10});
  EXPECT_EQ(w->Workfile.Slot(1)[card::word::Date], stamp.date);
  EXPECT_EQ(w->Pdat.Caption(), card::DateText(stamp.date, 0));
  EXPECT_EQ(w->Pcdn.Caption(), "    2");
  ExpectSaved(w);
  EXPECT_EQ(File(w, "Newfile.kbw").size(), 3u * 46 + 2);
}

TEST(WorkfileControls, AChangedSerialMovesTheRecordInOneSave) {
  TestWindow w;
  for (const std::uint16_t ser0 : {std::uint16_t{4}, std::uint16_t{5}, std::uint16_t{9}}) {
    Enter(*w, ser0, 1);
    RecordCard(*w, ser0, 1);
  }
  w->Eos0.SetText("0004");
  w->Eos1.SetText("0001");
  RememberCardSerial(*w);
  EXPECT_EQ(w->Workfile.RememberedSerial, (SerialNumber{4, 1}));

  int saves = 0;
  w->WriteHook = [&saves](WriteStep step, const fs::path& target) {
    if (step == WriteStep::CreateTemporary && target.extension() == ".kbw") ++saves;
    return 0;
  };
  Enter(*w, 7, 1, 0x7777);
  EXPECT_EQ(RecordProgrammedCard(*w, card::ReadChipWords(*w)), RecordOutcome::Inserted);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(Serials(w->Workfile), (std::vector<SerialNumber>{{5, 1}, {7, 1}, {9, 1}}));
  EXPECT_EQ(w->Workfile.Slot(2)[card::word::User0], 0x7777);
  ExpectSaved(w);
}

TEST(WorkfileControls, The51stCardIsRefusedAndNothingIsWritten) {
  TestWindow w;
  FillWorkfile(w, 50);
  const std::string main = File(w, "Newfile.kbw");
  const std::string backup = File(w, "Newfile.bak");
  const card::Stamp stamp = w->CurrentStamp;
  const int beeps = w.beeper.Count();

  w.clock.SetLocalNow({2030, 1, 1, 0, 0, 0});
  Enter(*w, 1, 1);
  EXPECT_EQ(RecordProgrammedCard(*w, card::ReadChipWords(*w)), RecordOutcome::Full);
  EXPECT_EQ(w->Pmsg.Caption(), "WORKING FILE IS FULL");
  EXPECT_EQ(w.beeper.Count(), beeps + 1);
  EXPECT_EQ(w->Workfile.CardCount, 50);
  EXPECT_EQ(w->CurrentStamp, stamp);
  EXPECT_EQ(File(w, "Newfile.kbw"), main);
  EXPECT_EQ(File(w, "Newfile.bak"), backup);

  Enter(*w, 2, 1, 0x1234);  // a card already recorded can still be replaced
  EXPECT_EQ(RecordCard(*w, 2, 1), RecordOutcome::Replaced);
}

TEST(WorkfileControls, SerialFFFFIsRefusedWithTheTableAndFilesIntact) {
  TestWindow w;
  FillWorkfile(w, 2);
  const std::string main = File(w, "Newfile.kbw");
  w->Workfile.RememberedSerial = {2, 1};
  const int beeps = w.beeper.Count();

  w->Ens0.SetText("FFFF");
  w->Ens1.SetText("0001");
  EXPECT_EQ(RecordProgrammedCard(*w, card::ReadChipWords(*w)), RecordOutcome::SerialReserved);
  EXPECT_EQ(RecordCard(*w, 0xFFFF, 1), RecordOutcome::SerialReserved);
  EXPECT_EQ(w->Pmsg.Caption(), "SER_0 FFFF CANNOT BE RECORDED");
  EXPECT_EQ(w.beeper.Count(), beeps + 2);
  EXPECT_EQ(w->Messages.NoticeCountdown, 10);
  EXPECT_EQ(Serials(w->Workfile), (std::vector<SerialNumber>{{2, 1}, {4, 1}}));
  EXPECT_EQ(File(w, "Newfile.kbw"), main);
}

TEST(WorkfileControls, DeletingShowsTheNeighbourAndSaves) {
  struct Case {
    std::uint16_t deleted;
    const char* shownSer0;
  };
  // Cards 2, 4, 6: a card after the first shows the one before it; the first shows
  // the one that followed it.
  for (const Case c : {Case{4, "0002"}, Case{6, "0004"}, Case{2, "0004"}}) {
    TestWindow w;
    FillWorkfile(w, 3);
    EXPECT_TRUE(DeleteCardRecord(*w, c.deleted, 1)) << c.deleted;
    EXPECT_EQ(w->Ens0.Text(), c.shownSer0) << c.deleted;
    EXPECT_EQ(w->Workfile.CardCount, 2);
    EXPECT_EQ(w->Pcdn.Caption(), "    2");
    ExpectSaved(w);
  }
}

TEST(WorkfileControls, DeletingTheLastCardEmptiesTheFilesAndAnEmptyWorkfileGivesTheNotice) {
  TestWindow w;
  FillWorkfile(w, 1);
  Enter(*w, 0x0123, 0x0045, 0x6789);
  EXPECT_FALSE(DeleteCardRecord(*w, 8, 1));  // not in the workfile: nothing happens
  EXPECT_EQ(w->Enu0.Text(), "6789");

  EXPECT_TRUE(DeleteCardRecord(*w, 2, 1));
  EXPECT_EQ(w->Workfile.CardCount, 0);
  EXPECT_EQ(File(w, "Newfile.kbw").size(), 48u);
  ExpectSaved(w);
  for (controls::Edit* field : {&w->Ens0, &w->Ens1, &w->Enu0}) EXPECT_EQ(field->Text(), "0000");
  EXPECT_EQ(w->Pcdn.Caption(), "    0");

  const int beeps = w.beeper.Count();
  EXPECT_FALSE(DeleteCardRecord(*w, 2, 1));
  EXPECT_EQ(w->Pmsg.Caption(), "WORKING FILE IS EMPTY");
  EXPECT_EQ(w.beeper.Count(), beeps + 1);
}

TEST(WorkfileControls, AFailedSaveIsShownTheTableKeepsTheChangeAndTheProgramGoesOn) {
  TestWindow w;
  w->WriteHook = [](WriteStep step, const fs::path&) {
    return step == WriteStep::CreateTemporary ? EACCES : 0;
  };
  Enter(*w, 4, 1);
  EXPECT_EQ(RecordCard(*w, 4, 1), RecordOutcome::Inserted);
  EXPECT_EQ(w->Workfile.CardCount, 1);
  EXPECT_EQ(w->Pcdn.Caption(), "    1");
  EXPECT_EQ(w->Pmsg.Caption(), "NOT SAVED: 1 CARD");
  EXPECT_THAT(w->Pmsg.Hint(), HasSubstr("\"Newfile.kbw\""));
  EXPECT_THAT(w->Pmsg.Hint(), HasSubstr("\"Newfile.bak\""));
  EXPECT_THAT(w->Pmsg.Hint(), HasSubstr("Permission denied"));
  EXPECT_EQ(File(w, "Newfile.kbw").size(), 48u);
  w->Clan.SetItemIndex(2);
  w->ClanChange();
  EXPECT_THAT(w->Pmsg.Hint(), HasSubstr("Permission denied")) << "kept in another language";
  EXPECT_EQ(StandingMessage(*w), "NICHT GESPEICHERT: 1 KARTE");
  w->Clan.SetItemIndex(0);

  w->WriteHook = {};
  Enter(*w, 6, 1);
  EXPECT_EQ(RecordCard(*w, 6, 1), RecordOutcome::Inserted);
  ExpectSaved(w);
  EXPECT_EQ(Serials(w->Workfile), (std::vector<SerialNumber>{{4, 1}, {6, 1}}));
}

TEST(WorkfileControls, ARefusedNameIsNotOpenedAndAWorkfileThatCannotBeMadeGivesTheAccessError) {
  TestWindow w;
  FillWorkfile(w, 2);
  w->RGem.SetItemIndex(0);  // the workfile box stays open for typing in Input from File
  for (const char* name : {"../outside", "CON", "a:b", "-rf", " lead", "Settings"}) {
    w->Ccdf.OperatorType(name);
    w->Bopn.Click();
    EXPECT_EQ(w->Pmsg.Caption(), "NAME NOT ALLOWED") << name;
    EXPECT_THAT(w->Pmsg.Hint(), HasSubstr(name));
    EXPECT_EQ(w->Workfile.OpenName, "Newfile") << name;
  }
  for (const char* name : {"Blocked"}) {
    w->WriteHook = [](WriteStep step, const fs::path& target) {
      return step == WriteStep::CreateTemporary && target.stem() == "Blocked" ? EROFS : 0;
    };
    w->Ccdf.OperatorType(name);
    ASSERT_TRUE(w->Bopn.Enabled()) << name;
    w->Bopn.Click();
    EXPECT_EQ(w->Pmsg.Caption(), kAccessErrorText) << name;
    EXPECT_EQ(w->Workfile.OpenName, name);
    EXPECT_EQ(w->Workfile.CardCount, 0) << name;
    EXPECT_EQ(w->Pmsg.Caption(), kAccessErrorText);
    EXPECT_EQ(w->Pcdn.Caption(), "    0") << name;
    EXPECT_FALSE(w->Bopn.Enabled()) << name;
  }
  // The next workfile that opens clears the access error.
  w->Ccdf.OperatorType("Fine");
  w->Bopn.Click();
  EXPECT_EQ(w->Pmsg.Caption(), "   ");
  EXPECT_FALSE(fs::exists(w.dir.Path().parent_path() / "outside.kbw"));
  EXPECT_EQ(fs::file_size(w.dir.Path() / "Newfile.kbw"), 3u * 46 + 2);  // the old one untouched
}

TEST(WorkfileControls, TheListIsSortedNamesAreCutAndLookedUpIgnoringCase) {
  TestWindow w;
  const std::string empty = SerializeWorkfile(Workfile{});
  for (const char* file :
       {"beta.kbw", "Alpha.kbw", "x.y.kbw", "Gamma.bak", "ABCDEFGHIJKLMNOPQRSTUVW.kbw"})
    WriteRawFile(w.dir.Path() / file, empty);
  WriteRawFile(w.dir.Path() / "beta.kbw", SerializeWorkfile(testing::TableOf(3)));
  fs::remove(w.dir.Path() / "Newfile.kbw");
  w.Start();
  // The first name is selected, and opened by its first 20 characters: a new workfile,
  // whose name is added to the list.
  EXPECT_EQ(w->Ccdf.Items(), (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRSTUVW", "Alpha", "beta",
                                                       "x", "ABCDEFGHIJKLMNOPQRST"}));
  EXPECT_EQ(w->Workfile.OpenName, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(w->Ccdf.ItemIndex(), 4);
  EXPECT_TRUE(fs::exists(w.dir.Path() / "ABCDEFGHIJKLMNOPQRST.kbw"));

  w->Workfile.SelectedName = "BETA";
  OpenSelectedWorkfile(*w);
  EXPECT_EQ(w->Ccdf.Items().size(), 5u);
  EXPECT_EQ(w->Ccdf.ItemIndex(), 2);
  EXPECT_EQ(w->Workfile.OpenName, "BETA");  // the name itself is used as it was typed

  w->Workfile.SelectedName = "beta";
  OpenSelectedWorkfile(*w);
  EXPECT_EQ(w->Workfile.CardCount, 3);
  EXPECT_EQ(w->Pcdn.Caption(), "    3");
}

// The workfile box shows the open workfile, its open button withdrawn.
void ExpectBoxShowsTheOpenWorkfile(app::TKbrn& k, const std::string& name) {
  EXPECT_EQ(k.Workfile.OpenName, name);
  EXPECT_EQ(k.Ccdf.Text(), name);
  EXPECT_EQ(k.Workfile.SelectedName, name);
  EXPECT_FALSE(k.Bopn.Enabled());
}

TEST(WorkfileBox, ANameNeverOpenedIsDroppedWhenTheBoxIsLockedAndWhenACardActionStarts) {
  RunStory s;
  s.RunToIdle();
  s->RGem.Click(app::kModeInputFromFile);
  s->Ccdf.OperatorType("Other");
  ASSERT_TRUE(s->Bopn.Enabled());
  s->RGem.Click(app::kModeManualEntry);
  ExpectBoxShowsTheOpenWorkfile(*s, "Newfile");

  // A restart of the run locks the box until the card is read.
  s->RGem.Click(app::kModeInputFromFile);
  s->Ccdf.OperatorType("Other");
  programmer::GoTo(*s, 100, 100);
  s.AdvanceUntilNext(600);
  ExpectBoxShowsTheOpenWorkfile(*s, "Newfile");
  EXPECT_TRUE(s->Ccdf.Enabled());

  // PROGRAM with a name typed but not opened: the card goes to the open workfile, and
  // the box says so.
  s->Ccdf.OperatorType("Other");
  s->Bprg.Click();
  ExpectBoxShowsTheOpenWorkfile(*s, "Newfile");
  s.clock.Advance(5000);
  EXPECT_EQ(s->Workfile.CardCount, 1);
  EXPECT_FALSE(fs::exists(s.dir.Path() / "Other.kbw"));
}

TEST(WorkfileBox, OpeningAnotherWorkfileWithdrawsWhatThePanelSaidAboutTheOneBefore) {
  TestWindow first;
  app::TKbrn second(app::Host{first.clock, first.beeper, first.port, first.dir.Path(), [] {}});
  ASSERT_EQ(second.Pmsg.Caption(), "WORKFILE IN USE");
  const std::string ownHint = "Messages from programmer";

  second.Workfile.SelectedName = "Station2";
  OpenSelectedWorkfile(second);
  EXPECT_EQ(second.Pmsg.Caption(), "   ");
  EXPECT_EQ(second.Pmsg.Hint(), ownHint);
  EXPECT_TRUE(second.Messages.PendingNotices.empty())
      << "kept to be shown again at the first status";

  // A damaged workfile, a card action refused, then a good workfile.
  WriteRawFile(first.dir.Path() / "Bad.kbw", "cut");
  second.Workfile.SelectedName = "Bad";
  OpenSelectedWorkfile(second);
  EXPECT_EQ(second.Pmsg.Caption(), "WORKFILE DAMAGED");
  EXPECT_FALSE(WorkfileTakesRecords(second));
  EXPECT_EQ(second.Pmsg.Caption(), "OPEN ANOTHER WORKFILE");
  second.Workfile.SelectedName = "Station2";
  OpenSelectedWorkfile(second);
  EXPECT_EQ(second.Pmsg.Caption(), "   ");
  EXPECT_EQ(second.Pmsg.Hint(), ownHint);

  // Another message stays.
  second.Workfile.SelectedName = "Bad";
  OpenSelectedWorkfile(second);
  texts::ShowProblem(second, "SER_0 FFFF CANNOT BE RECORDED");
  second.Workfile.SelectedName = "Station2";
  OpenSelectedWorkfile(second);
  EXPECT_EQ(second.Pmsg.Caption(), "SER_0 FFFF CANNOT BE RECORDED");
}

}  // namespace
}  // namespace kb::store
