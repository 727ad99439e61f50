// [station] pace=device with the simulated programmer on the virtual clock: the same
// story run at the fixed pace and at the device's must send the same bytes, show the
// same texts in the same order, record, journal and read back the same, and end in
// the same outcome with the same error codes, whether the programmer answers at once,
// at the last moment, too late or never. Only the times differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ControlRules.h"
#include "programmer/window/ProgrammingRun.h"
#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileTestCards.h"
#include "support/RunStory.h"
#include "texts/Notices.h"
#include "texts/window/MessagePanel.h"

namespace kb {
namespace {

using testing::RunStory;
using Sim = sim::SimulatedProgrammer;

// Everything a story leaves behind that is not a time.
struct Trace {
  std::vector<std::uint8_t> sent;  // what the programmer received, idle polls merged
  std::vector<std::string> texts;  // what the message panel showed, in order
  std::vector<int> states;         // the run's states, polls and idle loops merged
  std::optional<card::ChipWords> card;
  std::vector<std::array<std::uint16_t, 20>> records;  // the workfile's cards, no stamps
  std::vector<std::string> journal;                    // without the time column
  std::vector<std::string> currentData;                // CURRENT DATA, as read back
  std::vector<std::string> transportCode;
  int beeps = 0;
  int good = 0;
  int failed = 0;
  bool programEnabled = false;
  bool deleteEnabled = false;
  int state = 0;
};

// The idle loop's poll and its answer: at the device's pace it runs more often.
bool IdlePoll(int state) { return state >= 600 && state <= 602; }

struct PacedStory : RunStory {
  explicit PacedStory(app::Pace pace) {
    kbrn->Station.options.pace = pace;
    RunToIdle();
    kbrn->Ens1.SetText("0042");
    kbrn->Ens0.SetText("1234");
    // What the start sent is the same at both paces too, but the trace starts here.
    (void)programmer.TakeHostBytes();
    shown.clear();
    executed.clear();
  }
  // Presses a button at the next idle tick and gives that tick's time.
  std::int64_t Press(controls::Button& button) {
    const std::int64_t idle = AdvanceUntilNext(600);
    button.Click();
    return idle;
  }
  // Long enough for any action, its failure texts and the card cycle after it.
  void Settle() { clock.Advance(16000); }

  Trace Take() {
    Trace t;
    for (const std::uint8_t byte : programmer.TakeHostBytes())
      if (t.sent.empty() || byte != 'W' || t.sent.back() != 'W') t.sent.push_back(byte);
    for (const auto& s : shown)
      if (t.texts.empty() || t.texts.back() != s.text) t.texts.push_back(s.text);
    for (const auto& e : executed)
      if (!IdlePoll(e.state) && (t.states.empty() || t.states.back() != e.state))
        t.states.push_back(e.state);
    t.card = programmer.Card();
    store::Workfile file;
    if (store::LoadWorkfile(dir.Path(), "Newfile", file))
      for (int slot = 1; slot <= file.CardCount; ++slot) {
        std::array<std::uint16_t, 20> words{};
        std::copy_n(file.Slot(slot).begin(), words.size(), words.begin());
        t.records.push_back(words);
      }
    for (const std::string& line : Journal()) t.journal.push_back(AfterTime(line));
    for (const app::Edit* field : kbrn->CurrentDataFields()) t.currentData.push_back(field->Text());
    t.transportCode = {kbrn->Eot0.Text(), kbrn->Eot1.Text()};
    t.beeps = beeper.Count();
    t.good = kbrn->Station.counters.Good();
    t.failed = kbrn->Station.counters.Failed();
    t.programEnabled = kbrn->Bprg.Enabled();
    t.deleteEnabled = kbrn->Bdel.Enabled();
    // Where in the idle loop the story stopped depends on when its polls came.
    t.state = IdlePoll(kbrn->Run.State) ? 600 : kbrn->Run.State;
    return t;
  }
};

using Story = std::function<void(PacedStory&)>;

// The story at both paces: the traces must be equal. Gives the fixed pace's trace and
// the times the device's pace took and the fixed one took.
struct BothPaces {
  Trace trace;
  std::int64_t fixedMs = 0;
  std::int64_t deviceMs = 0;
};
BothPaces RunAtBothPaces(const Story& story) {
  BothPaces both;
  std::optional<Trace> traces[2];
  for (const app::Pace pace : {app::Pace::Fixed, app::Pace::Device}) {
    PacedStory s(pace);
    const std::int64_t start = s.clock.NowMs();
    story(s);
    s.Settle();
    const Trace trace = s.Take();
    // The time to the last thing shown, where the story's work ended.
    const std::int64_t took = (s.shown.empty() ? s.clock.NowMs() : s.shown.back().atMs) - start;
    (pace == app::Pace::Fixed ? both.fixedMs : both.deviceMs) = took;
    traces[pace == app::Pace::Fixed ? 0 : 1] = trace;
  }
  EXPECT_EQ(traces[0]->sent, traces[1]->sent);
  EXPECT_EQ(traces[0]->texts, traces[1]->texts);
  EXPECT_EQ(traces[0]->states, traces[1]->states);
  EXPECT_EQ(traces[0]->card, traces[1]->card);
  EXPECT_EQ(traces[0]->records, traces[1]->records);
  EXPECT_EQ(traces[0]->journal, traces[1]->journal);
  EXPECT_EQ(traces[0]->currentData, traces[1]->currentData);
  EXPECT_EQ(traces[0]->transportCode, traces[1]->transportCode);
  EXPECT_EQ(traces[0]->beeps, traces[1]->beeps);
  EXPECT_EQ(traces[0]->good, traces[1]->good);
  EXPECT_EQ(traces[0]->failed, traces[1]->failed);
  EXPECT_EQ(traces[0]->programEnabled, traces[1]->programEnabled);
  EXPECT_EQ(traces[0]->deleteEnabled, traces[1]->deleteEnabled);
  EXPECT_EQ(traces[0]->state, traces[1]->state);
  both.trace = *traces[0];
  return both;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

void Program(PacedStory& s) {
  s.Press(s->Bprg);
  s.Settle();
}

// A card with data of its own, as one taken from another batch.
constexpr card::ChipWords kOtherCard{1, 2, 3, 4, 5, 0x2A00, 0x5678, 0x0099, 8, 9, 10, 11, 0x1111};

TEST(Pace, EveryCardActionSendsShowsRecordsAndReadsBackTheSameAtTheDevicesPace) {
  const struct {
    const char* action;
    Story story;
    const char* shows;  // a text that proves the action ran its course
    std::vector<std::string> readBack{};
  } kCases[] = {
      {"program", Program, "CARD PROGRAM OK."},
      {"modify",
       [](PacedStory& s) {
         Program(s);
         s->RGem.Click(app::kModeModifyCard);
         s->Enu0.SetText("7777");
         s.Press(s->Bprg);
       },
       "CARD MODIFY OK."},
      {"delete",
       [](PacedStory& s) {
         Program(s);
         s.Press(s->Bdel);
       },
       "CARD DELETE OK."},
      {"read a card swapped in",
       [](PacedStory& s) {
         s.programmer.RemoveCard();
         s.clock.Advance(1000);
         s.programmer.InsertCard(kOtherCard);
       },
       "INSERT CARD, PLEASE",
       {"2A00", "5678", "0099", "1111", "0000", "0000", "0000"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.action);
    const BothPaces both = RunAtBothPaces(c.story);
    EXPECT_TRUE(Has(both.trace.texts, c.shows));
    if (!c.readBack.empty()) {
      EXPECT_EQ(both.trace.currentData, c.readBack);
    }
    EXPECT_EQ(both.trace.beeps, 0);
    EXPECT_LT(both.deviceMs, both.fixedMs);
  }
}

// The longest working time with which the whole reply (`replyBytes`) to `sentBytes` is
// readable `deadlineMs` after their write; one millisecond more and it comes too late.
int LastMomentMs(int sentBytes, int replyBytes, int deadlineMs) {
  const std::int64_t onWire = Sim::ByteOffsetUs(sentBytes) + Sim::ByteOffsetUs(replyBytes);
  return static_cast<int>((std::int64_t{deadlineMs} * 1000 - onWire) / 1000);
}

TEST(Pace, AnAnswerAtTheLastMomentTooLateOrNeverEndsTheSameAtBothPaces) {
  const auto slow = [](char command, int ms) {
    return [command, ms](PacedStory& s) { s.programmer.SetWorkingMs(command, ms); };
  };
  const auto silent = [](PacedStory& s) {
    sim::Faults faults;
    faults.silent = true;
    s.programmer.SetFaults(faults);
  };
  const auto modifyMode = [](PacedStory& s) { s->RGem.Click(app::kModeModifyCard); };
  const struct {
    const char* what;
    Story setUp;
    bool modify;  // MODIFY instead of PROGRAM
    bool remove;  // DELETE instead of PROGRAM
    const char* shows;
  } kCases[] = {
      // A program result is taken until 3 s after the frame.
      {"program answered just before 2 s", slow('P', LastMomentMs(40, 1, 2000) - 500), false, false,
       "CARD PROGRAM OK."},
      {"program answered just after 2 s", slow('P', LastMomentMs(40, 1, 2000) + 500), false, false,
       "CARD PROGRAM OK."},
      {"program answered at the last moment", slow('P', LastMomentMs(40, 1, 3000)), false, false,
       "CARD PROGRAM OK."},
      {"program answered just too late", slow('P', LastMomentMs(40, 1, 3000) + 1), false, false,
       "Program Run Error:   45"},
      {"program never answered", silent, false, false, "Program Run Error:   45"},
      // Delete and modify results are taken until 2 s after the frame.
      {"delete answered at the last moment", slow('D', LastMomentMs(4, 1, 2000)), false, true,
       "CARD DELETE OK."},
      {"delete answered just too late", slow('D', LastMomentMs(4, 1, 2000) + 1), false, true,
       "Program Run Error:   54"},
      {"modify answered at the last moment",
       [=](PacedStory& s) {
         modifyMode(s);
         slow('M', LastMomentMs(18, 1, 2000))(s);
       },
       true, false, "CARD MODIFY OK."},
      {"modify answered just too late",
       [=](PacedStory& s) {
         modifyMode(s);
         slow('M', LastMomentMs(18, 1, 2000) + 1)(s);
       },
       true, false, "Program Run Error:   64"},
      // The card read after an action is taken until 200 ms after 'R'.
      {"card read back at the last moment", slow('R', LastMomentMs(1, 14, 200)), false, false,
       "CARD PROGRAM OK."},
      {"card read back too late", slow('R', LastMomentMs(1, 14, 200) + 1), false, false,
       "Program Run Error:   37"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const BothPaces both = RunAtBothPaces([&c](PacedStory& s) {
      c.setUp(s);
      s.Press(c.remove ? s->Bdel : s->Bprg);
    });
    EXPECT_TRUE(Has(both.trace.texts, c.shows));
  }
}

// At the device's pace the spacing a programmer may need between a command letter and its
// frame is kept, the answer is taken at the first poll after it has come, the card is
// recorded at once, and a swapped card is seen within 100 ms.
TEST(Pace, AtTheDevicesPaceAnswersAreTakenAtTheNextPollAndTheFrameKeepsItsSpacing) {
  PacedStory s(app::Pace::Device);
  const std::int64_t t0 = s.Press(s->Bprg);
  s.Settle();
  const std::int64_t letter = *s.WhenExecuted(301, t0);
  const std::int64_t frame = *s.WhenExecuted(302, t0);
  EXPECT_EQ(frame - letter, 300);
  // The result byte is readable 41.7 ms (the frame) + 650 ms (the work) + 1 ms (the byte)
  // after the frame: the poll at 700 ms reads it, the next step judges it and the one
  // after records the card.
  constexpr int kStep = programmer::kDeviceStepMs;
  EXPECT_EQ(s.WhenShown("CARD PROGRAM OK.", t0), frame + 700 + kStep);
  EXPECT_EQ(s.WhenExecuted(320, t0), frame + 700 + 2 * kStep);
  EXPECT_LT(*s.WhenShown("READING CARD", t0), frame + 800);

  s->RGem.Click(app::kModeModifyCard);
  const std::int64_t t1 = s.Press(s->Bprg);
  s.Settle();
  EXPECT_EQ(*s.WhenExecuted(502, t1) - *s.WhenExecuted(501, t1), 200);

  // A card swapped in: out, in, and its data on the screen within 100 ms each.
  s.programmer.RemoveCard();
  const std::int64_t out = s.clock.NowMs();
  s.clock.Advance(100);
  EXPECT_EQ(s->Pmsg.Caption(), "INSERT CARD, PLEASE");
  s.programmer.InsertCard(kOtherCard);
  const std::int64_t in = s.clock.NowMs();
  ASSERT_GT(in, out);
  const std::int64_t read = s.AdvanceUntilNext(605);
  EXPECT_LE(read - in, 100 + 300) << "seen within 100 ms, read within 300 ms after";
  s.clock.AdvanceTo(read);
  EXPECT_EQ(s->Eos0.Text(), "5678");
}

// What a person must read keeps its time at the device's pace: a card programming error,
// the programmer's 'I' notice, a notice in the idle loop, a full workfile, the closing step.
TEST(Pace, WhatAPersonReadsKeepsItsTimeAtTheDevicesPace) {
  {
    SCOPED_TRACE("card programming error");
    PacedStory s(app::Pace::Device);
    sim::Faults faults;
    faults.forcedResult = 0x85;
    s.programmer.SetFaults(faults);
    const std::int64_t t0 = s.Press(s->Bprg);
    s.Settle();
    const std::int64_t error = *s.WhenShown("Card program error:  133", t0);
    EXPECT_EQ(s.WhenShown("CARD PROGRAM ERROR", t0), error + 3000);
    EXPECT_EQ(s.WhenShown("READING CARD", t0), error + 5000);
  }
  {
    SCOPED_TRACE("integrity notice");
    PacedStory s(app::Pace::Device);
    sim::Faults faults;
    faults.forcedResult = 'I';
    s.programmer.SetFaults(faults);
    const std::int64_t t0 = s.Press(s->Bprg);
    s.clock.Advance(3000);
    const std::vector<std::int64_t> judged = s.AllExecuted(310, t0);
    ASSERT_FALSE(judged.empty());
    EXPECT_EQ(s.WhenExecuted(600, judged[0]), judged[0] + 1000);
  }
  {
    SCOPED_TRACE("a notice in the idle loop stands ten polls of 500 ms");
    PacedStory s(app::Pace::Device);
    s.AdvanceUntilNext(600);
    const std::int64_t shown = s.clock.NowMs();
    texts::ShowNotice(*s.kbrn, texts::Notice::UserMethod);
    const std::string notice = s->Pmsg.Caption();
    s.clock.Advance(4400);
    EXPECT_EQ(s->Pmsg.Caption(), notice);
    s.clock.Advance(1200);
    EXPECT_NE(s->Pmsg.Caption(), notice);
    ASSERT_GE(s.shown.size(), 2u);
    EXPECT_GE(s.shown.back().atMs - shown, 4500);
  }
  {
    SCOPED_TRACE("a workfile notice after the record");
    PacedStory s(app::Pace::Device);
    store::Workfile full;
    store::Clear(full, {10350, 18607});
    for (std::uint16_t ser0 = 1; ser0 <= 50; ++ser0)
      store::RecordCardInTable(full, ser0, 0x0FF0, store::testing::Card(ser0, 0x0FF0));
    full.OpenName = "Newfile";
    ASSERT_TRUE(store::WriteWorkfileFiles(s.dir.Path(), full).Ok());
    store::testing::WriteRawFile(s.dir.Path() / "Keyburn.ini", "[station]\r\npace=device\r\n");
    s.Restart();
    ASSERT_EQ(s->Station.options.pace, app::Pace::Device);
    s.RunToIdle();
    s->Ens1.SetText("0042");
    s->Ens0.SetText("0200");
    const std::int64_t t0 = s.Press(s->Bprg);
    s.Settle();
    const std::int64_t recorded = *s.WhenExecuted(320, t0);
    EXPECT_LT(recorded - *s.WhenExecuted(302, t0), 1000) << "recorded at the device's pace";
    EXPECT_EQ(s.WhenShown("WORKING FILE IS FULL", t0), recorded);
    EXPECT_EQ(s.WhenExecuted(321, t0), recorded + 5000);
  }
  {
    SCOPED_TRACE("leaving");
    PacedStory s(app::Pace::Device);
    s.AdvanceUntilNext(600);
    s->Bext.Click();
    const std::int64_t closing = s.AdvanceUntilNext(900);
    s.clock.AdvanceTo(closing + 499);
    EXPECT_FALSE(s.terminated);
    s.clock.AdvanceTo(closing + 500);
    EXPECT_TRUE(s.terminated);
  }
}

}  // namespace
}  // namespace kb
