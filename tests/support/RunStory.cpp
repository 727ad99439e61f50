#include "support/RunStory.h"

#include <gtest/gtest.h>

#include <sstream>

#include "store/AtomicFile.h"
#include "store/Journal.h"

namespace kb::testing {

RunStory::RunStory() {
  programmer.InsertBlankCard();
  Attach();
}

void RunStory::Restart() {
  // A new program: the port the old one had open is free again, as a process's is when
  // it ends.
  kbrn.reset();
  port.Close();
  Start();
  Attach();
}

void RunStory::Attach() {
  shown.clear();
  executed.clear();
  kbrn->Pmsg.Observe([this](const controls::Control&, controls::Property property) {
    if (property == controls::Property::Caption)
      shown.push_back({clock.NowMs(), kbrn->Pmsg.Caption()});
  });
  auto step = kbrn->Tsht.OnTimer;
  kbrn->Tsht.OnTimer = [this, step] {
    executed.push_back({clock.NowMs(), kbrn->Run.State});
    step();
  };
}

std::int64_t RunStory::AdvanceUntilNext(int state, std::int64_t limitMs) {
  const std::int64_t limit = clock.NowMs() + limitMs;
  while (clock.NowMs() < limit) {
    if (!kbrn->Tsht.Running()) break;
    if (kbrn->Run.State == state) return kbrn->Tsht.DueAtMs();
    clock.AdvanceTo(kbrn->Tsht.DueAtMs());
  }
  ADD_FAILURE() << "the run did not reach state " << state << " within " << limitMs << " ms";
  return clock.NowMs();
}

std::int64_t RunStory::RunToIdle() { return AdvanceUntilNext(600); }

std::optional<std::int64_t> RunStory::WhenShown(const std::string& text,
                                                std::int64_t fromMs) const {
  for (const Shown& s : shown)
    if (s.atMs >= fromMs && s.text == text) return s.atMs;
  return std::nullopt;
}

std::optional<std::int64_t> RunStory::WhenExecuted(int state, std::int64_t fromMs) const {
  for (const Executed& e : executed)
    if (e.atMs >= fromMs && e.state == state) return e.atMs;
  return std::nullopt;
}

std::vector<std::int64_t> RunStory::AllExecuted(int state, std::int64_t fromMs) const {
  std::vector<std::int64_t> times;
  for (const Executed& e : executed)
    if (e.atMs >= fromMs && e.state == state) times.push_back(e.atMs);
  return times;
}

std::vector<std::string> RunStory::Journal() const {
  const auto text = store::ReadWholeFile(dir.Path() / "Journal-2026-12.csv");
  std::vector<std::string> lines;
  if (!text) return lines;
  EXPECT_EQ(text->rfind(store::kJournalHeader, 0), 0u);
  std::istringstream in(text->substr(store::kJournalHeader.size()));
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(line.back(), '\r');
    lines.push_back(line.substr(0, line.size() - 1));
  }
  return lines;
}

std::vector<std::string> RunStory::JournalOutcomes() const {
  std::vector<std::string> outcomes;
  for (std::string& line : Journal()) {
    const std::string columns = AfterTime(line);
    if (columns.substr(columns.find(',') + 1).starts_with("started,")) continue;
    outcomes.push_back(std::move(line));
  }
  return outcomes;
}

}  // namespace kb::testing
