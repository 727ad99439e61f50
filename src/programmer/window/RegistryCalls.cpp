#include "programmer/window/RegistryCalls.h"

#include "programmer/window/LineSteps.h"
#include "programmer/window/Station.h"

namespace kb::programmer {

namespace {

// The reason shown when the registry let a call's deadline pass.
std::string NoAnswerReason() {
  return "no answer within " + std::to_string(line::kRegistryDeadlineMs / 1000) + " seconds";
}

}  // namespace

void NoteRegistryAnswer(app::TKbrn& kbrn, bool connected, const std::string& reason) {
  line::LineState& line = kbrn.Line;
  line.away = !connected;
  if (!connected) {
    line.reason = reason;
    line.retryAtMs = kbrn.GetClock().NowMs() + line::kRegistryRetryMs;
  }
}

void TakeRegistryAnswers(app::TKbrn& kbrn) {
  line::LineState& line = kbrn.Line;
  if (!line.On()) return;
  while (line.link->TakeAnswers() > 0) {
  }
  // Calls are answered in the order they were posted: the oldest is the one the
  // registry is stuck in, and the rest wait behind it.
  const std::int64_t now = kbrn.GetClock().NowMs();
  bool givenUp = false;
  while (!line.calls.empty() && line.calls.front().deadlineMs <= now) {
    if (!givenUp) line.link->GiveUp();
    givenUp = true;
    const line::LineState::Call call = std::move(line.calls.front());
    line.calls.erase(line.calls.begin());
    line.away = true;
    line.reason = NoAnswerReason();
    line.retryAtMs = now + line::kRegistryRetryMs;
    call.unanswered();
  }
  if (line.programWhenAnswered && !line.Reserving()) {
    line.programWhenAnswered = false;
    ProgramOnInsertion(kbrn);
  }
}

}  // namespace kb::programmer
