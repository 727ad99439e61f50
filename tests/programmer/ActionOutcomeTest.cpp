// How a card action ended, in the journal's words and in the session counters.
#include <gtest/gtest.h>

#include "programmer/ActionOutcome.h"
#include "programmer/SessionCounters.h"

namespace kb::programmer {
namespace {

TEST(ActionOutcome, EachEndHasItsJournalWords) {
  struct Case {
    ActionOutcome outcome;
    const char* result;
  };
  const Case cases[] = {
      {ActionEnd::Ok, "ok"},
      {FailedWith(texts::RunStatus::ProgramError), "12 CARD PROGRAM ERROR"},
      {FailedWith(133, texts::RunStatus::ProgramError), "133 CARD PROGRAM ERROR"},
      {FailedWith(45, texts::RunStatus::CommunicationError), "45 SERIAL COMMUNICATION ERROR"},
      {FailedIntegrity(), "I Data integrity error, contact ZORVAN"},
      {ActionEnd::Abandoned, "abandoned"},
      {RefusedWith(texts::Notice::SerialRecorded), "SERIAL ALREADY RECORDED"},
  };
  for (const Case& c : cases) EXPECT_EQ(JournalResultText(c.outcome), c.result);
  EXPECT_STREQ(JournalVerifyName(Verify::None), "");
  EXPECT_STREQ(JournalVerifyName(Verify::Match), "match");
  EXPECT_STREQ(JournalVerifyName(Verify::Mismatch), "mismatch");
}

// A card counts good only once it is known to hold what was sent, failed when it does
// not or the action did not end well, and not at all when nobody knows.
TEST(SessionCounters, CountWhatIsKnownOfTheCard) {
  struct Case {
    const char* name;
    ActionEnd end;
    Verify verify;
    bool readBackDue;
    int good, failed, mismatches;
  };
  const Case cases[] = {
      {"read back as sent", ActionEnd::Ok, Verify::Match, true, 1, 0, 0},
      {"read back otherwise", ActionEnd::Ok, Verify::Mismatch, true, 0, 1, 1},
      {"done, never read back", ActionEnd::Ok, Verify::None, true, 0, 0, 0},
      {"a delete done", ActionEnd::Ok, Verify::None, false, 1, 0, 0},
      {"failed", ActionEnd::Failed, Verify::None, true, 0, 1, 0},
      {"abandoned", ActionEnd::Abandoned, Verify::None, false, 0, 1, 0},
      {"refused before sending", ActionEnd::Refused, Verify::None, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SessionCounters counters;
    int told = 0;
    counters.Observe([&told] { ++told; });
    counters.Count(c.end, c.verify, c.readBackDue);
    EXPECT_EQ(counters.Good(), c.good);
    EXPECT_EQ(counters.Failed(), c.failed);
    EXPECT_EQ(counters.Mismatches(), c.mismatches);
    EXPECT_EQ(told, c.good + c.failed > 0 ? 1 : 0) << "observers are told of a change, once";
  }
}

}  // namespace
}  // namespace kb::programmer
