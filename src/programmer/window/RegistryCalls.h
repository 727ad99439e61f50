#pragma once
// The station's calls to the line's registry, which never make the window wait: a call
// is posted to the registry's thread with what to do with its answer, and the answer is
// taken on a later tick of the run (at once when the link answers at once). Each call
// has a deadline the station keeps itself: past it the registry counts as away, exactly
// as an unreachable server does, the call's connection is given up, and an answer that
// still comes is handled as late.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "app/HcsMain.h"
#include "line/LineState.h"

namespace kb::programmer {

// The registry answered (`connected`) or could not be reached (`reason` says why): the
// station's view of it follows.
void NoteRegistryAnswer(app::TKbrn& kbrn, bool connected, const std::string& reason);

// Every tick of the run: the answers that came are taken, and calls past their deadline
// are given up (the registry counts as away, and each such call's `unanswered` runs).
void TakeRegistryAnswers(app::TKbrn& kbrn);

// Posts `work` (run on the registry's thread, given the registry; it must use only what
// it captured by value) and comes back at once. Its answer goes to `answered` on a later
// tick, or to `unanswered` when the deadline passes first, and then to `late` if it comes
// after all. `reserves`: the entry fields' serial waits for this answer, so PROGRAM and
// programming on insertion wait too.
template <class Answer>
void AskRegistry(app::TKbrn& kbrn, bool reserves, std::function<Answer(line::Registry&)> work,
                 std::function<void(app::TKbrn&, const Answer&)> answered,
                 std::function<void(app::TKbrn&)> unanswered,
                 std::function<void(app::TKbrn&, const Answer&)> late = {}) {
  line::LineState& line = kbrn.Line;
  const std::uint64_t number = ++line.lastCall;
  app::TKbrn* model = &kbrn;
  line.calls.push_back({number, kbrn.GetClock().NowMs() + line::kRegistryDeadlineMs, reserves,
                        [model, unanswered = std::move(unanswered)] { unanswered(*model); }});
  line.link->Post([model, number, work = std::move(work), answered = std::move(answered),
                   late = std::move(late)](line::Registry& registry) -> line::Delivery {
    Answer answer = work(registry);
    const bool connected = registry.Connected();
    std::string reason = connected ? std::string() : registry.Reason();
    return [model, number, answer = std::move(answer), connected, reason = std::move(reason),
            answered, late] {
      line::LineState& state = model->Line;
      const auto call =
          std::find_if(state.calls.begin(), state.calls.end(),
                       [number](const line::LineState::Call& c) { return c.number == number; });
      const bool inTime = call != state.calls.end();
      if (inTime) state.calls.erase(call);
      NoteRegistryAnswer(*model, connected, reason);
      if (inTime) {
        answered(*model, answer);
      } else if (late) {
        late(*model, answer);
      }
    };
  });
  TakeRegistryAnswers(kbrn);
}

}  // namespace kb::programmer
