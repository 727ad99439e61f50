// The production station with the simulated programmer on the virtual clock: the
// journal of every attempt, read-back verification, serials that advance, blank
// cards programmed on insertion and recorded serials refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "card/window/WordField.h"
#include "store/AtomicFile.h"
#include "store/WorkfileFiles.h"
#include "support/RunStory.h"

namespace kb {
namespace {

using testing::RunStory;
using ::testing::StartsWith;

// A story in the idle loop, Manual Entry, with the given station options and SER_1 0042.
struct StationStory : RunStory {
  explicit StationStory(app::StationOptions options) {
    kbrn->Station = options;
    RunToIdle();
    kbrn->Ens1.SetText("0042");
  }
  // Presses PROGRAM at the next idle tick and runs until the run is idle again.
  std::int64_t Program(const char* ser0) {
    kbrn->Ens0.SetText(ser0);
    const std::int64_t idle = AdvanceUntilNext(600);
    kbrn->Bprg.Click();
    clock.AdvanceTo(idle + 100);
    AdvanceUntilNext(600);
    return idle;
  }
  int SentCommands(char command) {
    int count = 0;
    for (const auto& record : programmer.CommandHistory())
      if (record.command == command) ++count;
    return count;
  }
};

TEST(Station, ABatchOfFiveBlankCardsIsProgrammedWithoutAKeyPress) {
  StationStory s({.advanceSerial = true, .autoProgram = true});
  s->Ens0.SetText("1000");
  s.programmer.RemoveCard();
  for (int card = 0; card < 5; ++card) {
    s.clock.Advance(1000);
    s.programmer.InsertBlankCard();
    s.clock.Advance(8000);
    EXPECT_EQ(card::ReadWordField(s->Eos0), 0x1000 + card) << card;
    s.programmer.RemoveCard();
  }
  s.clock.Advance(1000);

  EXPECT_EQ(s.SentCommands('P'), 5);
  EXPECT_EQ(s->Ens0.Text(), "1005");
  EXPECT_EQ(s->Ens1.Text(), "0042");
  store::Workfile onDisk;
  ASSERT_TRUE(store::LoadWorkfile(s.dir.Path(), "Newfile", onDisk));
  EXPECT_EQ(onDisk.CardCount, 5);
  for (std::uint16_t ser0 = 0x1000; ser0 < 0x1005; ++ser0)
    EXPECT_TRUE(store::FindCard(onDisk, ser0, 0x0042)) << ser0;

  const auto lines = s.Journal();
  ASSERT_EQ(lines.size(), 5u);
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_THAT(StationStory::AfterTime(lines[i]),
                StartsWith("program,ok,match,100" + std::to_string(i) + ",0042,"));
  EXPECT_EQ(s.beeper.Count(), 0);
  EXPECT_EQ(s->Session.Good(), 5);
  EXPECT_EQ(s->Session.Failed(), 0);
}

TEST(Station, ACardThatReadsBackOtherwiseIsMarkedAndJournalled) {
  StationStory s({});
  sim::Faults faults;
  faults.readBackWord = 1;  // SER_0 reads back with bit 8 inverted
  s.programmer.SetFaults(faults);
  const int beeps = s.beeper.Count();
  s.Program("1234");

  EXPECT_EQ(s->Pmsg.Caption(), "CARD VERIFY ERROR");
  EXPECT_EQ(s.beeper.Count(), beeps + 1);
  EXPECT_EQ(s->Eos0.Text(), "1334");
  EXPECT_EQ(s->Eos0.GetFont().color, controls::Color::Red);
  EXPECT_EQ(s->Eos0.Hint(), "Sent: 1234");
  for (controls::Edit* field : {&s->Eocw, &s->Eos1, &s->Eou0, &s->Eou3}) {
    EXPECT_EQ(field->GetFont().color, controls::Color::Black) << field->Name();
    EXPECT_EQ(field->Hint(), "") << field->Name();
  }
  const auto lines = s.Journal();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(StationStory::AfterTime(lines[0]), StartsWith("program,ok,mismatch,1234,0042,"));
  EXPECT_EQ(s->Session.Mismatches(), 1);

  // The notice stands like the others; a card taken out takes the mark with it.
  s.clock.Advance(4000);
  EXPECT_EQ(s->Pmsg.Caption(), "CARD VERIFY ERROR");
  s.programmer.RemoveCard();
  s.clock.Advance(600);
  EXPECT_EQ(s->Eos0.GetFont().color, controls::Color::Black);
  EXPECT_EQ(s->Eos0.Hint(), "");
}

TEST(Station, ARecordedSerialIsRefusedOnlyWhenAsked) {
  for (const bool refuse : {false, true}) {
    StationStory s({.refuseRecordedSerial = refuse});
    s.Program("1234");
    const int beeps = s.beeper.Count();
    s.Program("1234");
    EXPECT_EQ(s.SentCommands('P'), refuse ? 1 : 2) << refuse;
    EXPECT_EQ(s.beeper.Count(), beeps + (refuse ? 1 : 0)) << refuse;
    const auto lines = s.Journal();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(StationStory::AfterTime(lines[1]),
                StartsWith(refuse ? "program,SERIAL ALREADY RECORDED,,1234,0042,0000,,,,,"
                                  : "program,ok,match,1234,0042,"));
    if (refuse) {
      EXPECT_EQ(s->Pmsg.Caption(), "SERIAL ALREADY RECORDED");
    }
  }
}

TEST(Station, EveryFailedAttemptIsJournalledWithItsCode) {
  struct Case {
    sim::Faults faults;
    const char* result;
  };
  sim::Faults late;
  late.lateByMs = 3500;
  sim::Faults failed;
  failed.forcedResult = 'E';
  sim::Faults cardError;
  cardError.forcedResult = 0x85;
  sim::Faults transport;
  transport.forcedResult = 'T';
  for (const Case& c :
       {Case{late, "45 SERIAL COMMUNICATION ERROR"}, Case{failed, "12 CARD PROGRAM ERROR"},
        Case{cardError, "133 CARD PROGRAM ERROR"}, Case{transport, "19 WRONG TRANSPORT CODE"}}) {
    StationStory s({});
    s.programmer.SetFaults(c.faults);
    s->Ens0.SetText("1234");
    const std::int64_t idle = s.AdvanceUntilNext(600);
    s->Bprg.Click();
    s.clock.AdvanceTo(idle + 9000);
    const auto lines = s.Journal();
    ASSERT_EQ(lines.size(), 1u) << c.result;
    EXPECT_EQ(StationStory::AfterTime(lines[0]), std::string("program,") + c.result +
                                                     ",,1234,0042,0000,Simple,Simple,6C5B,004D," +
                                                     "Newfile,COM2")
        << c.result;
    EXPECT_EQ(s->Session.Failed(), 1) << c.result;
  }
}

TEST(Station, DeletesAndKeyStoresAreJournalledAndAJournalThatCannotBeWrittenIsShown) {
  StationStory s({});
  s.Program("1234");
  const std::int64_t idle = s.AdvanceUntilNext(600);
  // The disk refuses the journal alone: the delete goes on and is recorded.
  s->WriteHook = [](store::WriteStep, const std::filesystem::path& target) {
    return target.filename().string().starts_with("Journal") ? ENOSPC : 0;
  };
  s->Bdel.Click();
  s.clock.AdvanceTo(idle + 2700);
  EXPECT_EQ(s->Pmsg.Caption(), "CANNOT SAVE FILE");
  EXPECT_NE(s->Pmsg.Hint().find("Journal-2026-12.csv"), std::string::npos) << s->Pmsg.Hint();
  EXPECT_EQ(s->Workfile.CardCount, 0);
  s->WriteHook = nullptr;

  s.AdvanceUntilNext(600);
  s->Run.KeysEdited = true;
  s->Bext.Click();
  s.clock.Advance(6000);
  ASSERT_TRUE(s.terminated);
  const auto lines = s.Journal();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(StationStory::AfterTime(lines[0]), StartsWith("program,ok,match,1234,0042,"));
  EXPECT_EQ(StationStory::AfterTime(lines[1]), "store keys,ok,,,,,,,,,Newfile,COM2");
}

TEST(Station, SerialsAdvanceWithTheCheckDigitAndStopAtTheTop) {
  struct Case {
    bool checkDigit;
    const char* programmed;
    const char* next;
    bool top;
  };
  for (const Case& c : {Case{false, "12FF", "1300", false}, Case{true, "123X", "124X", false},
                        Case{false, "FFFE", "FFFE", true}}) {
    StationStory s({.advanceSerial = true});
    if (c.checkDigit) s->CBsn.SetChecked(true);
    const std::int64_t idle = s.Program(c.programmed);
    EXPECT_EQ(s->Ens0.Text(), c.next) << c.programmed;
    EXPECT_EQ(s->Ens1.Text(), "0042") << c.programmed;
    // The top of the range is said for 5 s before the card cycle goes on.
    const auto top = s.WhenShown("NO FREE SER_0 ABOVE THIS ONE", idle);
    EXPECT_EQ(top, c.top ? std::optional<std::int64_t>(idle + 4600) : std::nullopt) << c.programmed;
    if (c.top) {
      EXPECT_EQ(s.WhenShown("READING CARD", idle + 4601), idle + 9700);
    }
  }
}

TEST(Station, KeyFieldsShowTheirKeysCheckValueInTheWindowsLanguage) {
  StationStory s({});
  // The simulator's first Key1 and Key2 sources, Simple: see KeyCheckTest.
  for (controls::Edit* field : s->KeyFields(card::KeyList::Key1))
    EXPECT_EQ(field->Hint(), "Check value: 6C5B") << field->Name();
  EXPECT_EQ(s->Ek23.Hint(), "Check value: 004D");
  s->Clan.SetItemIndex(2);
  s->ClanChange();
  EXPECT_EQ(s->Ek10.Hint(), "Prüfwert: 6C5B");
  s->Ek10.SetText("0000");
  EXPECT_NE(s->Ek10.Hint(), "Prüfwert: 6C5B");
}

TEST(Station, ACardThatIsNotBlankIsNeverProgrammedByItself) {
  StationStory s({.advanceSerial = true, .autoProgram = true});
  s.programmer.RemoveCard();
  s.clock.Advance(1000);
  const std::int64_t inserted = s.clock.NowMs();
  s.programmer.InsertCard({1, 2, 3, 4, 5, 0x1230, 0x5678, 0x0009});
  s.clock.Advance(8000);
  EXPECT_EQ(s.SentCommands('P'), 0);
  EXPECT_TRUE(s.WhenShown("INSERT A BLANK CARD, PLEASE", inserted).has_value());
  EXPECT_TRUE(s.Journal().empty());
}

}  // namespace
}  // namespace kb
