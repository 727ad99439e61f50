// Paths off the usual ones where a card or its record could be lost: leaving in the
// middle of a card action, two stations on one workfile, damaged workfiles, and keys
// nobody chose.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/StartUp.h"
#include "store/SettingsFile.h"
#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"
#include "support/RunStory.h"

namespace kb {
namespace {

using testing::RunStory;
using ::testing::StartsWith;

int CardsOnDisk(const std::filesystem::path& dir, const char* name = "Newfile") {
  store::Workfile onDisk;
  if (!store::LoadWorkfile(dir, name, onDisk)) return -1;
  return onDisk.CardCount;
}

std::string Bytes(const std::filesystem::path& file) {
  return store::ReadWholeFile(file).value_or("<missing>");
}

// A workfile of three cards, SER_0 1 to 3, as its file holds it.
std::string ThreeCardsFile() {
  store::Workfile three;
  for (std::uint16_t ser = 1; ser <= 3; ++ser) {
    card::CardImage image{};
    image[card::word::Ser0] = ser;
    (void)store::RecordCardInTable(three, ser, 0, image);
  }
  return store::SerializeWorkfile(three);
}

// Empties the working directory of a story whose window is closed, and puts files in it.
void LayOut(RunStory& s, const std::vector<std::pair<const char*, std::string>>& files) {
  s.kbrn.reset();  // the window lets go of its workfile lock before the folder is emptied
  std::filesystem::remove_all(s.dir.Path());
  std::filesystem::create_directory(s.dir.Path());
  for (const auto& [name, bytes] : files) store::testing::WriteRawFile(s.dir.Path() / name, bytes);
}

// Every state a card action passes through, up to the read-back of a program or modify:
// a leave asked for in any of them waits for the action to end, its record to be
// written and its card to be read back, then leaves as EXIT does.
TEST(Leaving, ALeaveDuringACardActionWaitsUntilItsCardIsRecorded) {
  struct Case {
    char action;
    int state;
  };
  std::vector<Case> cases;
  for (const int state : {300, 301, 302, 303, 310, 320, 321, 200, 203, 205})
    cases.push_back({'P', state});
  for (const int state : {400, 401, 402, 403}) cases.push_back({'D', state});
  for (const int state : {500, 501, 502, 503, 200, 203, 205}) cases.push_back({'M', state});

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.action) + " " + std::to_string(c.state));
    RunStory s;
    s.RunToIdle();
    if (c.action == 'P') {
      s->Ens0.SetText("1234");
      s->Bprg.Click();
    } else {
      // A recorded card in the slot, to modify or delete.
      s->Ens0.SetText("1234");
      s->Bprg.Click();
      s.clock.Advance(5000);
      s.AdvanceUntilNext(600);
      ASSERT_EQ(CardsOnDisk(s.dir.Path()), 1);
      s->RGem.Click(2);  // Modify Card
      if (c.action == 'M') {
        s->Enu0.SetText("00AA");
        s->Bprg.Click();
      } else {
        s->Bdel.Click();
      }
    }
    s.AdvanceUntilNext(c.state);
    s.clock.Advance(1);  // inside the state's tick
    s->RequestExit();
    EXPECT_FALSE(s.terminated);
    s.clock.Advance(10000);
    EXPECT_TRUE(s.terminated);
    const int expected = c.action == 'D' ? 0 : 1;
    EXPECT_EQ(CardsOnDisk(s.dir.Path()), expected);
    EXPECT_EQ(s->Workfile.CardCount, expected);
    if (c.action == 'M') {
      ASSERT_TRUE(s.programmer.HasCard());
      EXPECT_EQ((*s.programmer.Card())[12], 0x00AA) << "the card was modified";
    }
    EXPECT_TRUE(std::filesystem::exists(s.dir.Path() / "Settings.txt"));
    // The journal says what the card read back; only then does the action count good.
    const auto lines = s.JournalOutcomes();
    ASSERT_EQ(lines.size(), c.action == 'P' ? 1u : 2u);
    const char* line = c.action == 'P'   ? "program,ok,match,1234,"
                       : c.action == 'M' ? "modify,ok,match,1234,"
                                         : "delete,ok,,1234,";
    EXPECT_THAT(RunStory::AfterTime(lines.back()), StartsWith(line));
    EXPECT_EQ(s->Station.counters.Good(), c.action == 'P' ? 1 : 2);
    EXPECT_EQ(s->Station.counters.Failed(), 0);
  }
}

// A card taken out between its program and its read-back: the leave that waited for the
// read-back goes ahead, and the card, done but never checked, counts neither good nor
// failed.
TEST(Leaving, ALeaveWaitingForAReadBackGoesWhenTheCardIsTakenOut) {
  RunStory s;
  s.RunToIdle();
  s->Ens0.SetText("1234");
  s->Bprg.Click();
  s.AdvanceUntilNext(321);
  s.clock.Advance(1);
  s->RequestExit();
  s.programmer.RemoveCard();
  s.clock.Advance(10000);
  EXPECT_TRUE(s.terminated);
  EXPECT_EQ(CardsOnDisk(s.dir.Path()), 1);
  const auto lines = s.JournalOutcomes();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(RunStory::AfterTime(lines[0]), StartsWith("program,ok,,1234,"));
  EXPECT_EQ(s->Station.counters.Good(), 0);
  EXPECT_EQ(s->Station.counters.Failed(), 0);
}

TEST(Leaving, ALeaveDuringAnActionThatFailsLeavesOnceItHasFailed) {
  RunStory s;
  s.RunToIdle();
  sim::Faults faults;
  faults.forcedResult = static_cast<std::uint8_t>('E');
  s.programmer.SetFaults(faults);
  s->Bprg.Click();
  s.AdvanceUntilNext(303);
  s->RequestExit();
  s.clock.Advance(10000);
  EXPECT_TRUE(s.terminated);
  EXPECT_EQ(CardsOnDisk(s.dir.Path()), 0);
}

// Two Keyburns in one working directory: the second may look but records nothing.
TEST(OneStation, ASecondWindowOnTheSameWorkfileRecordsNothingIntoIt) {
  RunStory first;
  first.RunToIdle();
  first->Ens0.SetText("1111");
  first->Bprg.Click();
  first.clock.Advance(5000);
  ASSERT_EQ(CardsOnDisk(first.dir.Path()), 1);

  controls::VirtualClock clock;
  controls::CountingBeeper beeper;
  sim::SimulatedProgrammer programmer{clock};
  sim::SimulatedSerialDevice port{programmer};
  programmer.InsertBlankCard();
  app::TKbrn second(app::Host{clock, beeper, port, first.dir.Path(), [] {}});
  EXPECT_EQ(second.Workfile.Blocked, store::RecordBlock::InUse);
  EXPECT_EQ(second.Pmsg.Caption(), "WORKFILE IN USE");
  EXPECT_NE(second.Pmsg.Hint().find("Newfile"), std::string::npos);
  EXPECT_EQ(second.Workfile.CardCount, 1) << "its cards can be looked at";

  while (second.Run.State != 600 || !second.Bprg.Enabled()) clock.Advance(100);
  EXPECT_EQ(second.Pmsg.Caption(), "WORKFILE IN USE") << "the blank status shows it";
  second.Ens0.SetText("2222");
  second.Bprg.Click();
  EXPECT_EQ(second.Run.PendingRequest, programmer::Request::None)
      << "no card is programmed without its record";
  EXPECT_EQ(second.Pmsg.Caption(), "OPEN ANOTHER WORKFILE");
  clock.Advance(5000);
  EXPECT_FALSE(programmer.Card() != std::nullopt && (*programmer.Card())[6] == 0x2222);

  // Another workfile takes its records.
  second.RGem.Click(0);
  second.Ccdf.OperatorType("Station2");
  second.Bopn.Click();
  EXPECT_EQ(second.Workfile.Blocked, store::RecordBlock::None);
  EXPECT_EQ(CardsOnDisk(first.dir.Path()), 1);
}

TEST(DamagedWorkfiles, ADamagedWorkfileIsReportedAndNeverOverwritten) {
  RunStory s;
  const auto main = s.dir.Path() / "Newfile.kbw";
  const std::string whole = ThreeCardsFile();

  struct Case {
    const char* what;
    std::string mainBytes;
    std::optional<std::string> backupBytes;
    const char* panel;
    const char* hint;
    int cards;
  } cases[] = {
      {"cut, no backup", whole.substr(0, 120), std::nullopt, "WORKFILE DAMAGED",
       "Newfile.kbw: cut off in line 3", 0},
      {"garbage, no backup", std::string(500, 'x'), std::nullopt, "WORKFILE DAMAGED",
       "Newfile.kbw: line 1 is not a card record", 0},
      {"cut, backup whole", whole.substr(0, 120), whole, "MAIN FILE DAMAGED, BACKUP USED",
       "kept as Newfile.kbw.damaged", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayOut(s, {{"Newfile.kbw", c.mainBytes}});
    if (c.backupBytes) store::testing::WriteRawFile(s.dir.Path() / "Newfile.bak", *c.backupBytes);
    s.Restart();
    EXPECT_EQ(s->Pmsg.Caption(), c.panel);
    EXPECT_NE(s->Pmsg.Hint().find(c.hint), std::string::npos) << s->Pmsg.Hint();
    EXPECT_EQ(s->Workfile.CardCount, c.cards);
    s.RunToIdle();
    EXPECT_EQ(s->Pmsg.Caption(), c.cards == 0 ? "WORKFILE DAMAGED" : c.panel)
        << "said again once the run is idle";
    s->Ens0.SetText("0009");
    s->Bprg.Click();
    s.clock.Advance(6000);
    s->Bext.Click();
    s.clock.Advance(1000);
    if (c.cards == 0) {
      EXPECT_EQ(Bytes(main), c.mainBytes) << "kept byte for byte";
      EXPECT_FALSE(std::filesystem::exists(s.dir.Path() / "Newfile.bak"));
    } else {
      EXPECT_EQ(Bytes(s.dir.Path() / "Newfile.kbw.damaged"), c.mainBytes);
      EXPECT_EQ(CardsOnDisk(s.dir.Path()), 4);
    }
  }
}

// A workfile left with its backup alone (its main file damaged and kept aside, or gone)
// is listed by its main file: the open writes that again at once, so that the next
// start neither loses the workfile nor makes it anew and empty over the backup's cards.
TEST(DamagedWorkfiles, AWorkfileOpenedFromItsBackupKeepsItsCardsOverLaterStarts) {
  RunStory s;
  const std::string whole = ThreeCardsFile();
  for (const bool mainCut : {true, false}) {
    SCOPED_TRACE(mainCut ? "main file cut" : "main file missing");
    LayOut(s, {{"Newfile.bak", whole}});
    if (mainCut) store::testing::WriteRawFile(s.dir.Path() / "Newfile.kbw", whole.substr(0, 120));
    s.Restart();
    EXPECT_EQ(s->Workfile.CardCount, 3);
    EXPECT_EQ(Bytes(s.dir.Path() / "Newfile.kbw"), whole);
    s.RunToIdle();
    s->Bext.Click();  // no card was programmed: nothing to save
    s.clock.Advance(1000);
    ASSERT_TRUE(s.terminated);

    s.Restart();
    EXPECT_EQ(s->Workfile.CardCount, 3) << s->Pmsg.Caption();
    s.RunToIdle();
    s->Ens0.SetText("0009");
    s->Bprg.Click();
    s.clock.Advance(6000);
    EXPECT_EQ(CardsOnDisk(s.dir.Path()), 4);
    store::Workfile backup;
    EXPECT_TRUE(store::ParseWorkfile(Bytes(s.dir.Path() / "Newfile.bak"), backup).Whole());
    EXPECT_EQ(backup.CardCount, 4);
    s->Bext.Click();  // the programmer is left idle for the next case
    s.clock.Advance(1000);
  }
}

// The notices of the start are said in the language the settings choose, each in turn.
TEST(DamagedWorkfiles, StartNoticesSpeakTheChosenLanguageAndNoneHidesAnother) {
  RunStory s;
  store::SettingsFileContent german;
  german.record = store::BuiltInSettingsRecord();
  german.workfileName = "Newfile";
  store::SettingsChoices choices = store::DecodeSettings(german.record);
  choices.language = 2;
  store::EncodeSettings(german.record, choices);
  const std::string whole = ThreeCardsFile();
  LayOut(s, {{"HcsStart.txt", store::WriteSettingsFile(german)},
             {"Newfile.kbw", whole.substr(0, 120)},
             {"Newfile.bak", whole}});
  s.Restart();
  app::ShowStartNotice(*s, "Ports.txt: line 2 ignored", "line 2: x");
  s.RunToIdle();
  EXPECT_EQ(s->Pmsg.Caption(), "HAUPTDATEI DEFEKT, SICHERUNG GENUTZT");
  EXPECT_NE(s->Pmsg.Hint().find("Newfile.kbw.damaged"), std::string::npos) << s->Pmsg.Hint();
  for (int poll = 0; poll < 300 && s->Pmsg.Caption() != "Ports.txt: line 2 ignored"; ++poll)
    s.clock.Advance(100);
  EXPECT_EQ(s->Pmsg.Caption(), "Ports.txt: line 2 ignored") << "shown after the first";
  EXPECT_EQ(s->Pmsg.Hint(), "line 2: x");
}

TEST(DefaultKeys, KeysNobodyChoseAreNeverProgrammed) {
  RunStory s;
  sim::Faults faults;
  faults.badKeyTableChecksum = true;
  s.programmer.SetFaults(faults);
  s.Restart();  // no HcsKeys.txt: the stand-in table is all zero
  s.RunToIdle();
  s.programmer.ClearFaults();
  ASSERT_TRUE(s->KeyTableStandIn);
  EXPECT_NE(s->Pmsg.Hint().find("HcsKeys.txt: file not found"), std::string::npos);
  EXPECT_EQ(s->Pmsg.Hint().find(s.dir.Path().string()), std::string::npos) << "no folder path";

  s->Bprg.Click();
  EXPECT_EQ(s->Run.PendingRequest, programmer::Request::None);
  EXPECT_EQ(s->Pmsg.Caption(), "NO DEFAULT KEYS: NOT PROGRAMMED");
  EXPECT_NE(s->Pmsg.Hint().find("HcsKeys.txt: file not found"), std::string::npos);

  // Keys somebody chose: Zero Key for both, or an entry typed into the table.
  s->Ckg1.SetItemIndex(0);
  s->Ckg2.SetItemIndex(0);
  s->Bprg.Click();
  EXPECT_EQ(s->Run.PendingRequest, programmer::Request::Program);
  s->Run.PendingRequest = programmer::Request::None;

  s->Ckg1.SetItemIndex(1);  // Simple: Key1 is the entry itself
  s->Bprg.Click();
  EXPECT_EQ(s->Run.PendingRequest, programmer::Request::None);
  s->Ek10.SetEnabled(true);
  s->Ek10.SetCaret(4);
  s->Ek10.TypeKey('\b');
  s->Ek10.TypeKey('5');
  s->Bprg.Click();
  EXPECT_EQ(s->Run.PendingRequest, programmer::Request::Program);
}

}  // namespace
}  // namespace kb
