// Programming, modifying and deleting the card in the simulated programmer, with
// the timing of every step counted from the idle tick that takes the request.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "app/ControlRules.h"
#include "card/window/WordField.h"
#include "store/WorkfileExport.h"
#include "store/WorkfileFiles.h"
#include "support/RunStory.h"
#include "texts/window/MessagePanel.h"

namespace kb {
namespace {

using testing::RunStory;

// A story that has reached the idle loop in Manual Entry, with serial 0042:1234
// typed into the entry fields.
struct ActionStory : RunStory {
  ActionStory() {
    RunToIdle();
    kbrn->Ens1.SetText("0042");
    kbrn->Ens0.SetText("1234");
  }
  // Presses a button and gives the time of the idle tick that takes the request.
  std::int64_t Press(controls::Button& button) {
    const std::int64_t idle = AdvanceUntilNext(600);
    button.Click();
    return idle;
  }
  bool WorkfileHolds(std::uint16_t ser0, std::uint16_t ser1) {
    store::Workfile file;
    if (!store::LoadWorkfile(dir.Path(), "Newfile", file)) return false;
    return store::FindCard(file, ser0, ser1);
  }
};

TEST(ProgramCard, AnImmediateAnswerFollowsTheWholeTimeline) {
  ActionStory s;
  const std::int64_t t0 = s.Press(s->Bprg);
  s.clock.AdvanceTo(t0 + 5500);
  s.AdvanceUntilNext(600);
  EXPECT_EQ(s.WhenShown("SENDING DATA", t0), t0 + 100);
  EXPECT_EQ(s.WhenExecuted(301, t0), t0 + 200);
  EXPECT_EQ(s.WhenShown("PROGRAMMING CARD", t0), t0 + 500);
  EXPECT_EQ(s.WhenShown("CARD PROGRAM OK.", t0), t0 + 2600);
  EXPECT_EQ(s.WhenExecuted(320, t0), t0 + 4600);
  EXPECT_EQ(s.WhenShown("READING CARD", t0), t0 + 4800);

  // The card holds what was programmed, and the workfile records it.
  EXPECT_EQ(s->Eos0.Text(), "1234");
  EXPECT_EQ(s->Eos1.Text(), "0042");
  EXPECT_EQ(s->Eot0.Text(), s->Ek22.Text());
  EXPECT_EQ(s->Eot1.Text(), s->Ek23.Text());
  EXPECT_TRUE(s.WorkfileHolds(0x1234, 0x0042));
  EXPECT_EQ(s->Pcdn.Caption(), "    1");
}

TEST(ProgramCard, ALateAnswerIsAcceptedOnceButNotAfterThreeSeconds) {
  // The frame leaves 500 ms after the idle tick; the simulator then needs the
  // frame's transmission and its own work before the delay of the fault.
  const int beforeFault = 42 + sim::SimulatedProgrammer::kProgramCardMs + 2;
  for (const auto& [afterFrameMs, accepted] : {std::pair{2500, true}, std::pair{3500, false}}) {
    ActionStory s;
    sim::Faults faults;
    faults.lateByMs = afterFrameMs - beforeFault;
    s.programmer.SetFaults(faults);
    const std::int64_t t0 = s.Press(s->Bprg);
    s.clock.AdvanceTo(t0 + 4000);
    if (accepted) {
      EXPECT_EQ(s.WhenShown("CARD PROGRAM OK.", t0), t0 + 3600);
    } else {
      EXPECT_EQ(s.WhenShown("Program Run Error:   45", t0), t0 + 3500);
      s.clock.Advance(3000);
      EXPECT_EQ(s->Pmsg.Caption(), "SERIAL COMMUNICATION ERROR");
      s.clock.Advance(3000);
      EXPECT_EQ(s->Pmsg.Caption(), "Restart program");
      EXPECT_EQ(s->Bprg.Caption(), "&RESTART");
    }
  }
}

TEST(ProgramCard, ResultsThatTheProgrammerReports) {
  struct Case {
    std::uint8_t result;
    const char* first;
    const char* then;
  };
  const Case cases[] = {
      {'E', "CARD PROGRAM ERROR", "READING CARD"},
      {'T', "WRONG TRANSPORT CODE", "READING CARD"},
      {0x85, "Card program error:  133", "CARD PROGRAM ERROR"},
  };
  for (const Case& c : cases) {
    ActionStory s;
    sim::Faults faults;
    faults.forcedResult = c.result;
    s.programmer.SetFaults(faults);
    const int beeps = s.beeper.Count();
    const std::int64_t t0 = s.Press(s->Bprg);
    s.clock.AdvanceTo(t0 + 2600);
    EXPECT_EQ(s.WhenShown(c.first, t0), t0 + 2600) << c.first;
    EXPECT_EQ(s.beeper.Count(), beeps + 1) << c.first;
    s.clock.Advance(3000);
    EXPECT_TRUE(s.WhenShown(c.then, t0 + 2601).has_value()) << c.first;
    s.clock.Advance(3000);
    EXPECT_FALSE(s.WorkfileHolds(0x1234, 0x0042)) << c.first;
  }
}

TEST(ProgramCard, AnIntegrityErrorSendsTheCommandAgainEveryThreeAndAHalfSeconds) {
  ActionStory s;
  sim::Faults faults;
  faults.forcedResult = 'I';
  s.programmer.SetFaults(faults);
  const std::int64_t t0 = s.Press(s->Bprg);
  s.clock.AdvanceTo(t0 + 12000);
  const auto sends = s.AllExecuted(301, t0);
  ASSERT_GE(sends.size(), 3u);
  EXPECT_EQ(sends[1] - sends[0], 3600);
  EXPECT_EQ(sends[2] - sends[1], 3600);
  EXPECT_EQ(s->Run.PendingRequest, programmer::Request::Program);
}

TEST(ModifyCard, AModifyErrorNumberIsARunError) {
  ActionStory s;
  s->RGem.Click(2);
  EXPECT_EQ(s->Bprg.Caption(), "&MODIFY");
  sim::Faults faults;
  faults.forcedResult = 0x85;
  s.programmer.SetFaults(faults);
  const std::int64_t t0 = s.Press(s->Bprg);
  s.clock.AdvanceTo(t0 + 2400);
  EXPECT_EQ(s.WhenShown("Program Run Error:  133", t0), t0 + 2400);
}

// A field edited after the frame has gone to the card does not reach the record: the
// workfile keeps the card as it was sent, which is what the card holds.
TEST(CardActions, TheWorkfileRecordsTheCardAsSentNotTheFieldsEditedSince) {
  struct Case {
    int mode;       // Manual Entry: PROGRAM; Card Modify: MODIFY
    int frameGone;  // the state after the one that sent the frame
  };
  for (const Case c : {Case{1, 303}, Case{2, 503}}) {
    SCOPED_TRACE(c.mode);
    ActionStory s;
    s->RGem.Click(c.mode);
    s->Ens1.SetText("0042");  // Card Modify shows the card in the slot: the serial again
    s->Ens0.SetText("1234");
    const std::int64_t t0 = s.Press(s->Bprg);
    s.AdvanceUntilNext(c.frameGone);
    s->Ens0.SetText("5555");
    s->Enu0.SetText("7777");
    s->Ek22.SetText("9999");
    s.clock.AdvanceTo(t0 + 5500);

    ASSERT_TRUE(s.programmer.Card().has_value());
    EXPECT_EQ((*s.programmer.Card())[card::word::Ser0], 0x1234);
    EXPECT_TRUE(s.WorkfileHolds(0x1234, 0x0042));
    EXPECT_FALSE(s.WorkfileHolds(0x5555, 0x0042));
    store::Workfile file;
    ASSERT_TRUE(store::LoadWorkfile(s.dir.Path(), "Newfile", file));
    ASSERT_TRUE(store::FindCard(file, 0x1234, 0x0042));
    const card::CardImage& record = file.Slot(file.CurrentPosition);
    EXPECT_EQ(record[card::word::User0], 0x0000);
    // The record's transport code is the one the card holds.
    const card::ChipWords& onCard = *s.programmer.Card();
    EXPECT_EQ(record[card::word::Transport0], onCard[card::word::Transport0]);
    EXPECT_EQ(record[card::word::Transport1], onCard[card::word::Transport1]);
  }
}

// A programmed card's transport code is Key2's words 2 and 3: the workfile and its export
// hold it, so that after a restart the card can be deleted from its record.
TEST(ProgramCard, TheRecordHoldsTheTransportCodeTheCardTookAndDeletesItAfterARestart) {
  ActionStory s;
  const std::int64_t t0 = s.Press(s->Bprg);
  s.clock.AdvanceTo(t0 + 5500);
  ASSERT_TRUE(s.programmer.Card().has_value());
  const card::ChipWords onCard = *s.programmer.Card();
  ASSERT_NE(onCard[card::word::Transport0] | onCard[card::word::Transport1], 0);
  store::Workfile file;
  ASSERT_TRUE(store::LoadWorkfile(s.dir.Path(), "Newfile", file));
  ASSERT_TRUE(store::FindCard(file, 0x1234, 0x0042));
  const card::CardImage& record = file.Slot(file.CurrentPosition);
  EXPECT_EQ(record[card::word::Transport0], onCard[card::word::Key2 + 2]);
  EXPECT_EQ(record[card::word::Transport1], onCard[card::word::Key2 + 3]);

  std::string csv;
  std::ostringstream err;
  ASSERT_EQ(store::ExportWorkfile(
                s.dir.Path(), "Newfile", true,
                [&csv](std::string_view text) {
                  csv = text;
                  return std::error_code{};
                },
                err),
            0)
      << err.str();
  // ...,transport_code,key1,key2: the code is the key's upper half as it reads.
  const std::string line = csv.substr(csv.find("\r\n") + 2);
  const std::string key2 = line.substr(line.size() - 2 - 16, 16);
  const std::string transport = line.substr(line.size() - 2 - 16 - 1 - 16 - 1 - 8, 8);
  EXPECT_EQ(transport, key2.substr(0, 8)) << line;
  EXPECT_EQ(transport, s->Eot1.Text() + s->Eot0.Text()) << line;

  s.Restart();
  s->RGem.Click(app::kModeInputFromFile);
  s.RunToIdle();
  EXPECT_EQ(s->Ens0.Text(), "1234");
  const std::int64_t t1 = s.Press(s->Bdel);
  s.clock.AdvanceTo(t1 + 2500);
  EXPECT_EQ(s.WhenShown("CARD DELETE OK.", t1), t1 + 2500);
  EXPECT_FALSE(s.WhenShown("WRONG TRANSPORT CODE", t1).has_value());
  EXPECT_FALSE(s.WorkfileHolds(0x1234, 0x0042));
  EXPECT_EQ(s.programmer.Card(), card::ChipWords{});
}

TEST(DeleteCard, RemovesTheRecordOfTheSerialTheCardHeld) {
  ActionStory s;
  const std::int64_t first = s.Press(s->Bprg);
  s.clock.AdvanceTo(first + 5500);
  s.AdvanceUntilNext(600);
  ASSERT_TRUE(s.WorkfileHolds(0x1234, 0x0042));
  s->Ens0.SetText("5555");  // the entry column no longer names the card
  s->Eot0.SetText(s->Ek22.Text());
  s->Eot1.SetText(s->Ek23.Text());
  const std::int64_t t0 = s.Press(s->Bdel);
  s.clock.AdvanceTo(t0 + 2500);
  EXPECT_EQ(s.WhenShown("DELETING CARD", t0), t0 + 500);
  EXPECT_EQ(s.WhenShown("CARD DELETE OK.", t0), t0 + 2500);
  EXPECT_FALSE(s.WorkfileHolds(0x1234, 0x0042));
  s.clock.Advance(3000);
  EXPECT_EQ(s->Eos0.Text(), "0000");
}

TEST(DeleteCard, AllowsNoLateAnswer) {
  ActionStory s;
  sim::Faults faults;
  faults.lateByMs = 2500 - 4 - sim::SimulatedProgrammer::kDeleteCardMs;
  s.programmer.SetFaults(faults);
  const std::int64_t t0 = s.Press(s->Bdel);
  s.clock.AdvanceTo(t0 + 2500);
  EXPECT_EQ(s.WhenShown("Program Run Error:   54", t0), t0 + 2500);
}

TEST(IdleLoop, ACardTakenOutAndPutBackIn) {
  RunStory s;
  s.RunToIdle();
  s.programmer.RemoveCard();
  s.clock.Advance(600);
  EXPECT_EQ(s->Pmsg.Caption(), "INSERT CARD, PLEASE");
  EXPECT_EQ(s->Eos0.Text(), "    ");
  EXPECT_FALSE(s->Bprg.Enabled());
  EXPECT_FALSE(s->Bdel.Enabled());
  s.programmer.InsertCard({1, 2, 3, 4, 5, 0x1230, 0x5678, 0x0009});
  s.clock.Advance(1000);
  EXPECT_EQ(s->Eos0.Text(), "5678");
  EXPECT_EQ(s->Eocw.Text(), "1230");
  EXPECT_TRUE(s->Bprg.Enabled());
  EXPECT_TRUE(s->Bdel.Enabled());
}

TEST(IdleLoop, PollsEveryHalfSecondAndClearsANoticeAfterTenPolls) {
  RunStory s;
  const std::int64_t t0 = s.RunToIdle();
  s.clock.AdvanceTo(t0 + 100);
  texts::ShowNotice(*s, texts::Notice::WorkfileEmpty);
  // Polls answer at t0 + 300, 800, ...: the tenth clears the notice.
  s.clock.AdvanceTo(t0 + 4799);
  EXPECT_EQ(s->Pmsg.Caption(), "WORKING FILE IS EMPTY");
  s.clock.AdvanceTo(t0 + 4800);
  EXPECT_EQ(s->Pmsg.Caption(), "   ");
  s.clock.AdvanceTo(t0 + 10000);
  const auto polls = s.AllExecuted(601, t0);
  for (std::size_t i = 1; i < polls.size(); ++i) EXPECT_EQ(polls[i] - polls[i - 1], 500);
}

}  // namespace
}  // namespace kb
