// The production station with the simulated programmer on the virtual clock: the
// journal of every attempt, read-back verification, serials that advance, blank
// cards programmed on insertion and recorded serials refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "card/WordEntry.h"
#include "card/window/WordField.h"
#include "store/AtomicFile.h"
#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileTestCards.h"
#include "support/RunStory.h"

namespace kb {
namespace {

using testing::RunStory;
using ::testing::StartsWith;

// A story in the idle loop, Manual Entry, with the given station options and SER_1 0042.
struct StationStory : RunStory {
  explicit StationStory(app::StationOptions options) {
    kbrn->Station.options = options;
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

  // Each card's attempt is journalled before its data is sent, then its outcome.
  const auto lines = s.Journal();
  ASSERT_EQ(lines.size(), 10u);
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string serial = "100" + std::to_string(i) + ",0042,";
    EXPECT_THAT(StationStory::AfterTime(lines[2 * i]), StartsWith("program,started,," + serial));
    EXPECT_THAT(StationStory::AfterTime(lines[2 * i + 1]),
                StartsWith("program,ok,match," + serial));
  }
  EXPECT_EQ(s.beeper.Count(), 0);
  EXPECT_EQ(s->Station.counters.Good(), 5);
  EXPECT_EQ(s->Station.counters.Failed(), 0);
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
  const auto lines = s.JournalOutcomes();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(StationStory::AfterTime(lines[0]), StartsWith("program,ok,mismatch,1234,0042,"));
  EXPECT_EQ(s->Station.counters.Mismatches(), 1);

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
    const auto lines = s.JournalOutcomes();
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
    const auto lines = s.JournalOutcomes();
    ASSERT_EQ(lines.size(), 1u) << c.result;
    EXPECT_EQ(StationStory::AfterTime(lines[0]), std::string("program,") + c.result +
                                                     ",,1234,0042,0000,Simple,Simple,6C5B,004D," +
                                                     "Newfile,COM2")
        << c.result;
    EXPECT_EQ(s->Station.counters.Failed(), 1) << c.result;
  }
}

// The operator picks another port while a program waits for its result: the run starts
// over, and the program, which nobody saw end, is journalled abandoned and counts failed.
TEST(Station, AProgramThatThePortChangeCutsShortIsJournalledAbandoned) {
  StationStory s({});
  s->Ens0.SetText("1234");
  const std::int64_t idle = s.AdvanceUntilNext(600);
  s->Bprg.Click();
  s.clock.AdvanceTo(idle + 100);
  s.AdvanceUntilNext(303);
  s->CBma.Click();
  s->Cpsp.OperatorSelect(2);
  s.AdvanceUntilNext(101);
  const auto lines = s.JournalOutcomes();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(StationStory::AfterTime(lines[0]), StartsWith("program,abandoned,,1234,0042,"));
  EXPECT_EQ(s->Station.counters.Failed(), 1);
  EXPECT_EQ(s->Station.counters.Good(), 0);
}

TEST(Station, DeletesAndKeyStoresAreJournalledAndLinesTheDiskRefusesAreKeptUntilWritten) {
  StationStory s({});
  s.Program("1234");
  const std::int64_t idle = s.AdvanceUntilNext(600);
  // The disk refuses the journal alone: the delete goes on and is recorded, and its two
  // lines wait in memory, counted by a message that stands.
  s->WriteHook = [](store::WriteStep, const std::filesystem::path& target) {
    return target.filename().string().starts_with("Journal") ? ENOSPC : 0;
  };
  s->Bdel.Click();
  s.clock.AdvanceTo(idle + 2700);
  EXPECT_EQ(s->Pmsg.Caption(), "JOURNAL: 2 LINES NOT SAVED");
  EXPECT_NE(s->Pmsg.Hint().find("Journal-2026-12.csv"), std::string::npos) << s->Pmsg.Hint();
  EXPECT_EQ(s->Workfile.CardCount, 0);
  s.clock.Advance(30000);
  EXPECT_EQ(s->Pmsg.Caption(), "JOURNAL: 2 LINES NOT SAVED");

  // Leaving while the disk still refuses: the first EXIT says what would be lost.
  s.AdvanceUntilNext(600);
  s->Bext.Click();
  EXPECT_FALSE(s.terminated);
  EXPECT_EQ(s->Pmsg.Caption(), "EXIT AGAIN LOSES 2 JOURNAL LINES");
  EXPECT_NE(s->Pmsg.Hint().find("Press EXIT again"), std::string::npos) << s->Pmsg.Hint();

  // The disk has room again: EXIT writes them first, in order, then the key store's.
  s->WriteHook = nullptr;
  s->Run.KeysEdited = true;
  s->Bext.Click();
  s.clock.Advance(6000);
  ASSERT_TRUE(s.terminated);
  const auto lines = s.JournalOutcomes();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(StationStory::AfterTime(lines[0]), StartsWith("program,ok,match,1234,0042,"));
  EXPECT_THAT(StationStory::AfterTime(lines[1]), StartsWith("delete,ok,,1234,0042,"));
  EXPECT_EQ(StationStory::AfterTime(lines[2]), "store keys,ok,,,,,,,,,Newfile,COM2");
  EXPECT_THAT(StationStory::AfterTime(s.Journal()[2]), StartsWith("delete,started,,1234,0042,"));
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
    // The top of the range is said once the card has read back as sent.
    const auto readBack = s.WhenExecuted(250, idle);
    ASSERT_TRUE(readBack.has_value());
    const auto top = s.WhenShown("NO FREE SER_0 ABOVE THIS ONE", idle);
    EXPECT_EQ(top, c.top ? readBack : std::nullopt) << c.programmed;
  }
}

// With serials advancing and blank cards programmed on insertion, the batch never
// programs a serial number the workfile holds, whatever brings it there.
TEST(Station, ABatchStopsRatherThanProgramASerialTwiceAndGoesOnAfterF8) {
  StationStory s({.advanceSerial = true, .autoProgram = true});
  const auto swapCard = [&s] {
    s.programmer.RemoveCard();
    s.clock.Advance(1000);
    s.programmer.InsertBlankCard();
    s.clock.Advance(8000);
  };
  s->Ens0.SetText("FFFD");
  swapCard();
  swapCard();  // FFFE, the last: no free SER_0 above it
  EXPECT_EQ(s.SentCommands('P'), 2);
  EXPECT_EQ(s->Ens0.Text(), "FFFE");
  swapCard();  // FFFE again would be a duplicate: nothing is sent
  EXPECT_EQ(s.SentCommands('P'), 2);
  EXPECT_EQ(s->Pmsg.Caption(), "NO FREE SER_0 ABOVE THIS ONE, F8: GO ON");
  EXPECT_NE(s->Pmsg.Hint().find("F8"), std::string::npos) << s->Pmsg.Hint();
  s.clock.Advance(60000);
  EXPECT_EQ(s->Pmsg.Caption(), "NO FREE SER_0 ABOVE THIS ONE, F8: GO ON");

  // F8 goes on, but the serial is still recorded: the next card stops it again.
  s->AcknowledgeStop();
  EXPECT_EQ(s->Pmsg.Caption(), "   ");
  swapCard();
  EXPECT_EQ(s.SentCommands('P'), 2);
  EXPECT_EQ(s->Pmsg.Caption(), "SERIAL ALREADY RECORDED, F8: GO ON");
  // A serial that is free, and F8: the batch goes on.
  s->Ens0.SetText("0100");
  s->AcknowledgeStop();
  swapCard();
  EXPECT_EQ(s.SentCommands('P'), 3);
  EXPECT_EQ(s->Ens0.Text(), "0101");
  EXPECT_EQ(s->Workfile.CardCount, 3);
}

TEST(Station, AFailedOrMismatchedCardStopsTheBatchAndKeepsItsSerial) {
  struct Case {
    const char* name;
    sim::Faults faults;
    const char* stop;
    int cardsRecorded;
  };
  sim::Faults failed;
  failed.forcedResult = 'E';
  sim::Faults mismatch;
  mismatch.readBackWord = 1;
  for (const Case& c : {Case{"failed", failed, "CARD PROGRAM ERROR, F8: GO ON", 0},
                        Case{"mismatch", mismatch, "CARD VERIFY ERROR, F8: GO ON", 1}}) {
    SCOPED_TRACE(c.name);
    StationStory s({.advanceSerial = true, .autoProgram = true});
    s->Ens0.SetText("1000");
    s.programmer.RemoveCard();
    s.clock.Advance(1000);
    s.programmer.InsertBlankCard();
    s.AdvanceUntilNext(300);  // the blank card was read and is programmed by itself
    s.programmer.SetFaults(c.faults);
    s.clock.Advance(20000);
    EXPECT_EQ(s.SentCommands('P'), 1);
    EXPECT_EQ(s->Ens0.Text(), "1000");  // not advanced
    EXPECT_EQ(s->Workfile.CardCount, c.cardsRecorded);
    EXPECT_EQ(s->Pmsg.Caption(), c.stop);

    // The next blank card is not programmed, however long the operator takes.
    s.programmer.SetFaults({});
    s.programmer.RemoveCard();
    s.clock.Advance(1000);
    EXPECT_EQ(s->Pmsg.Caption(), "INSERT CARD, PLEASE");
    s.programmer.InsertBlankCard();
    s.clock.Advance(60000);
    EXPECT_EQ(s.SentCommands('P'), 1);
    EXPECT_EQ(s->Pmsg.Caption(), c.stop);
    EXPECT_NE(s->Pmsg.Hint().find("0042 1000"), std::string::npos) << s->Pmsg.Hint();
  }
}

// The card that read back otherwise is recorded and may hold its serial number: F8 goes on
// with the next free serial, never with that one, and says SER_0 must change when none is
// free above it.
TEST(Station, F8AfterACardThatReadBackOtherwiseGoesOnWithTheNextFreeSerial) {
  struct Case {
    const char* ser0;
    const char* after;  // SER_0 once F8 is pressed
    const char* stop;   // what the panel says then, once its notice has gone
  };
  for (const Case& c :
       {Case{"1000", "1001", "   "}, Case{"FFFE", "FFFE", "CHANGE SER_0, F8: GO ON"}}) {
    SCOPED_TRACE(c.ser0);
    StationStory s({.advanceSerial = true, .autoProgram = true});
    const auto swapCard = [&s] {
      s.programmer.RemoveCard();
      s.clock.Advance(1000);
      s.programmer.InsertBlankCard();
      s.clock.Advance(8000);
    };
    s->Ens0.SetText(c.ser0);
    s.programmer.RemoveCard();
    s.clock.Advance(1000);
    s.programmer.InsertBlankCard();
    s.AdvanceUntilNext(300);
    sim::Faults mismatch;
    mismatch.readBackWord = 1;
    s.programmer.SetFaults(mismatch);
    s.clock.Advance(20000);
    s.programmer.SetFaults({});
    ASSERT_EQ(s->Pmsg.Caption(), "CARD VERIFY ERROR, F8: GO ON");
    ASSERT_EQ(s->Ens0.Text(), c.ser0);

    s->AcknowledgeStop();
    EXPECT_EQ(s->Ens0.Text(), c.after);
    EXPECT_EQ(s->Ens1.Text(), "0042");
    s.clock.Advance(8000);
    EXPECT_EQ(s->Pmsg.Caption(), c.stop);
    swapCard();
    EXPECT_FALSE(s.WhenShown("SERIAL ALREADY RECORDED, F8: GO ON").has_value());
    if (std::string(c.after) != c.ser0) {
      EXPECT_EQ(s.SentCommands('P'), 2);
      EXPECT_EQ((*s.programmer.Card())[card::word::Ser0], 0x1001);
      EXPECT_EQ(s->Ens0.Text(), "1002");
      continue;
    }
    // No SER_0 is free above it: F8 does not go on until SER_0 has changed.
    EXPECT_EQ(s.SentCommands('P'), 1);
    EXPECT_EQ(s->Pmsg.Caption(), c.stop);
    EXPECT_NE(s->Pmsg.Hint().find("0042 FFFE. The card that read back otherwise may hold"),
              std::string::npos)
        << s->Pmsg.Hint();
    s->AcknowledgeStop();
    swapCard();
    EXPECT_EQ(s.SentCommands('P'), 1);
    EXPECT_EQ(s->Pmsg.Caption(), c.stop);
    s->Ens0.SetText("0100");
    s->AcknowledgeStop();
    swapCard();
    EXPECT_EQ(s.SentCommands('P'), 2);
    EXPECT_EQ(s->Ens0.Text(), "0101");
  }
}

// A station started again goes on above the last card it programmed into the workfile,
// not from the serial number of its start settings.
TEST(Station, ARestartedStationResumesAboveTheLastCardItRecorded) {
  StationStory s({.advanceSerial = true});
  s.Program("1000");
  s.Program("1001");
  s.Program("1002");
  struct Case {
    const char* name;
    const char* startSer0;
    const char* resumed;
  };
  for (const Case& c : {Case{"from the start settings' serial", "1000", "1003"},
                        Case{"from one between", "1001", "1003"},
                        Case{"a free serial above them stays", "2000", "2000"}}) {
    SCOPED_TRACE(c.name);
    s.Restart();
    s->Station.options = {.advanceSerial = true};
    s->Ens1.SetText("0042");
    s->Ens0.SetText(c.startSer0);
    s.RunToIdle();
    EXPECT_EQ(s->Ens0.Text(), c.resumed);
  }
  // Without advance_serial the start settings stand, as always.
  s.Restart();
  s->Ens1.SetText("0042");
  s->Ens0.SetText("1000");
  s.RunToIdle();
  EXPECT_EQ(s->Ens0.Text(), "1000");
}

// A station started again with its options from Keyburn.ini, as after a kill: SER_1 and
// SER_0 as the operator gives them before the first card.
void StartAgain(RunStory& s, const char* ini, const char* ser0) {
  store::testing::WriteRawFile(s.dir.Path() / "Keyburn.ini", ini);
  s.Restart();
  s->Ens1.SetText("0042");
  s->Ens0.SetText(ser0);
  s.RunToIdle();
}

void PutInABlankCard(RunStory& s) {
  s.programmer.RemoveCard();
  s.clock.Advance(1000);
  s.programmer.InsertBlankCard();
  s.clock.Advance(9000);
}

constexpr const char* kBatchOptions =
    "[station]\r\nadvance_serial=true\r\nauto_program=true\r\nrefuse_recorded_serial=true\r\n";

// Killed after the programmer took the card's data and before the card was recorded: the
// next start says which card, and no later card of the batch gets its serial, at that
// start or at any after it.
TEST(Station, AStationKilledDuringACardNeverGivesItsSerialToAnother) {
  StationStory s({});
  StartAgain(s, kBatchOptions, "0300");
  s.programmer.RemoveCard();
  s.clock.Advance(1000);
  s.programmer.InsertBlankCard();
  s.AdvanceUntilNext(320);  // "CARD PROGRAM OK.": the card is written, not yet recorded
  ASSERT_EQ(s.programmer.Card()->at(card::word::Ser0), 0x0300);
  StartAgain(s, kBatchOptions, "0300");  // the kill
  EXPECT_TRUE(s.WhenShown("UNFINISHED CARD 0042 0300"));
  EXPECT_EQ(s->Ens0.Text(), "0301");
  StartAgain(s, kBatchOptions, "0300");  // said once: the journal closed it
  EXPECT_FALSE(s.WhenShown("UNFINISHED CARD 0042 0300"));
  PutInABlankCard(s);
  EXPECT_EQ(s.programmer.Card()->at(card::word::Ser0), 0x0301);
  EXPECT_EQ(s.SentCommands('P'), 2);
  // Brought back into the entry fields, the serial is refused by PROGRAM too.
  s.Program("0300");
  EXPECT_EQ(s.SentCommands('P'), 2);
  EXPECT_EQ(s->Pmsg.Caption(), "SERIAL ALREADY RECORDED");
  EXPECT_THAT(s->Pmsg.Hint(), ::testing::HasSubstr("0042 0300"));
}

// A full workfile stops a batch before the card it could not record, and keeps it
// stopped; PROGRAM with advancing serials refuses it. Without the station's options
// PROGRAM programs the card and then says the workfile is full, as it always did.
TEST(Station, AFullWorkfileStopsTheBatchBeforeACardItCannotRecord) {
  store::Workfile full;
  store::Clear(full, {10350, 18607});
  for (std::uint16_t ser0 = 1; ser0 <= 50; ++ser0)
    store::RecordCardInTable(full, ser0, 0x0FF0, store::testing::Card(ser0, 0x0FF0));
  full.OpenName = "Newfile";
  for (const bool options : {true, false}) {
    SCOPED_TRACE(options ? "advance_serial and auto_program" : "no options");
    StationStory s({});
    ASSERT_TRUE(store::WriteWorkfileFiles(s.dir.Path(), full).Ok());
    StartAgain(s, options ? kBatchOptions : "[station]\r\n", "0200");
    if (options) {
      PutInABlankCard(s);
      EXPECT_EQ(s->Pmsg.Caption(), "WORKING FILE IS FULL, F8: GO ON");
      s->AcknowledgeStop();
      PutInABlankCard(s);
      EXPECT_EQ(s->Pmsg.Caption(), "WORKING FILE IS FULL, F8: GO ON");
    }
    s.Program("0200");
    EXPECT_TRUE(s.WhenShown("WORKING FILE IS FULL"));
    EXPECT_EQ(s.SentCommands('P'), options ? 0 : 1);
    EXPECT_EQ(s->Workfile.CardCount, 50);
    const auto lines = s.JournalOutcomes();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(StationStory::AfterTime(lines[0]),
                StartsWith(options ? "program,WORKING FILE IS FULL,,0200,0042,"
                                   : "program,ok,match,0200,0042,"));
  }
}

// SER_0 FFFF (brought in by a card read in Modify Card or by a start file) can never be
// recorded: with advancing serials no card is programmed with it, by hand or on
// insertion, since the next card would get it too. Without the options PROGRAM
// programs the card and then says it cannot be recorded.
TEST(Station, SerialFFFFIsNotProgrammedWhenNoWorkfileCouldRecordIt) {
  for (const bool options : {true, false}) {
    SCOPED_TRACE(options ? "advance_serial and auto_program" : "no options");
    StationStory s({});
    StartAgain(s, options ? kBatchOptions : "[station]\r\n", "FFFF");
    if (options) {
      const std::int64_t inserted = s.clock.NowMs();
      PutInABlankCard(s);
      EXPECT_TRUE(s.WhenShown("SER_0 FFFF CANNOT BE RECORDED", inserted));
      EXPECT_EQ(s.SentCommands('P'), 0);
    }
    const std::int64_t pressed = s.clock.NowMs();
    s.Program("FFFF");
    EXPECT_TRUE(s.WhenShown("SER_0 FFFF CANNOT BE RECORDED", pressed));
    EXPECT_EQ(s.SentCommands('P'), options ? 0 : 1);
    EXPECT_EQ(s->Workfile.CardCount, 0);
    const auto lines = s.JournalOutcomes();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(StationStory::AfterTime(lines[0]),
                StartsWith(options ? "program,SER_0 FFFF CANNOT BE RECORDED,,FFFF,0042,"
                                   : "program,ok,match,FFFF,0042,"));
  }
}

// With serials that advance, no card is given words that the journal on the disk could
// not trace: the disk refusing the journal holds PROGRAM back until it takes lines again.
TEST(Station, ACardIsNotProgrammedWhileTheDiskRefusesItsJournalLine) {
  StationStory s({});
  StartAgain(s, "[station]\r\nadvance_serial=true\r\n", "0300");
  s->WriteHook = [](store::WriteStep, const std::filesystem::path& target) {
    return target.filename().string().starts_with("Journal") ? ENOSPC : 0;
  };
  s.Program("0300");
  s.clock.Advance(5000);
  EXPECT_TRUE(s.programmer.CardWrites().empty());
  EXPECT_EQ(s.programmer.Card(), sim::ChipWords{});
  EXPECT_EQ(s->Pmsg.Caption(), "JOURNAL: 2 LINES NOT SAVED");
  s->WriteHook = nullptr;
  s.Program("0300");
  ASSERT_EQ(s.programmer.CardWrites().size(), 1u);
  EXPECT_EQ(s.programmer.Card()->at(card::word::Ser0), 0x0300);
  const auto lines = s.JournalOutcomes();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(StationStory::AfterTime(lines[0]),
              StartsWith("program,not sent: the journal cannot be written,,0300,0042,"));
  EXPECT_THAT(StationStory::AfterTime(lines[1]), StartsWith("program,ok,match,0300,0042,"));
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
  s->Ek10.SetCaret(4);
  s->Ek10.TypeKey(card::kKeyBackspace);  // the operator changes the key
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
