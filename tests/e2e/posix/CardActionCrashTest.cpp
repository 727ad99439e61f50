// A station programming a card is killed at every step of the action, one kill per
// process: each tick of the run from PROGRAM until the run is idle again, and each step
// of every file it writes meanwhile. The next start must know every card that may have
// been written: its record is in the workfile, or the panel names its serial number,
// and it does so once; the journal stays whole RFC 4180 with its header.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "controls/Beeper.h"
#include "controls/VirtualClock.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"
#include "store/AtomicFile.h"
#include "store/CsvRecords.h"
#include "store/Journal.h"
#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"

namespace kb {
namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kSer0 = 0x1234;
constexpr std::uint16_t kSer1 = 0x0042;
constexpr const char* kSerialText = "0042 1234";

// One station process: the window on the simulated programmer in `dir`.
struct Station {
  controls::VirtualClock clock;
  controls::CountingBeeper beeper;
  sim::SimulatedProgrammer programmer{clock};
  sim::SimulatedSerialDevice port{programmer};
  std::unique_ptr<app::TKbrn> kbrn;

  explicit Station(const fs::path& dir) {
    programmer.InsertBlankCard();
    kbrn = std::make_unique<app::TKbrn>(app::Host{clock, beeper, port, dir, [] {}});
  }
  // Runs tick by tick until the run is about to execute `state`.
  void RunUntil(int state, const std::function<void()>& beforeTick = {}) {
    for (int ticks = 0; ticks < 1000 && kbrn->Run.State != state; ++ticks) {
      if (beforeTick) beforeTick();
      clock.AdvanceTo(kbrn->Tsht.DueAtMs());
    }
  }
  // The texts of the notices raised at start, each its panel text and its hint.
  [[nodiscard]] std::string StartNotices() const {
    std::string all;
    for (const auto& [text, detail] : kbrn->Messages.PendingNotices)
      all += text + " | " + detail + "\n";
    return all;
  }
};

const char* StepName(store::WriteStep step) {
  switch (step) {
    case store::WriteStep::CreateTemporary: return "create";
    case store::WriteStep::WriteBytes: return "write";
    case store::WriteStep::Flush: return "flush";
    case store::WriteStep::Rename: return "rename";
  }
  return "";
}

// Programs card 0042 1234 in Manual Entry, counting every step from the PROGRAM press
// until the run is idle again; `onStep` is called before each with its number (from 1)
// and what it is. Returns the steps' names.
std::vector<std::string> ProgramCard(Station& s, const std::function<void(int)>& onStep) {
  std::vector<std::string> steps;
  const auto step = [&](std::string name) {
    steps.push_back(std::move(name));
    onStep(static_cast<int>(steps.size()));
  };
  s.RunUntil(600);
  s.kbrn->RGem.SetItemIndex(app::kModeManualEntry);
  s.kbrn->RGemClick();
  s.kbrn->Ens1.SetText("0042");
  s.kbrn->Ens0.SetText("1234");
  s.kbrn->WriteHook = [&](store::WriteStep kind, const fs::path& target) {
    step(std::string(StepName(kind)) + " " + target.filename().string());
    return 0;
  };
  s.kbrn->Bprg.Click();
  s.clock.AdvanceTo(s.kbrn->Tsht.DueAtMs());  // the idle tick takes the request
  s.RunUntil(600, [&] { step("state " + std::to_string(s.kbrn->Run.State)); });
  return steps;
}

// The process that is killed: programs the card and dies with SIGKILL before step
// `killAt`.
int ProgramUntilKilled(const fs::path& dir, int killAt) {
  const pid_t child = fork();
  if (child == 0) {
    Station s(dir);
    ProgramCard(s, [killAt](int step) {
      if (step == killAt) raise(SIGKILL);
    });
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

fs::path ScratchBase() {
  std::error_code error;
  return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

TEST(CardActionCrash, EveryCardThatMayHaveBeenWrittenIsKnownAtTheNextStart) {
  // The steps of a whole action, and the first after the frame went to the card.
  std::vector<std::string> steps;
  {
    store::testing::TempDir dir(ScratchBase());
    Station s(dir.Path());
    steps = ProgramCard(s, [](int) {});
    ASSERT_TRUE(store::FindCard(s.kbrn->Workfile, kSer0, kSer1));
  }
  const auto sentAt = std::find(steps.begin(), steps.end(), "state 303");
  ASSERT_NE(sentAt, steps.end());
  const int firstStepAfterSending = static_cast<int>(sentAt - steps.begin()) + 1;
  // The kills that leave the main file's new content written but not renamed into place.
  const auto stepNumber = [&steps](const char* name) {
    return static_cast<int>(std::find(steps.begin(), steps.end(), name) - steps.begin()) + 1;
  };
  const int flushed = stepNumber("flush Newfile.kbw");
  const int renamed = stepNumber("rename Newfile.kbw");
  ASSERT_LT(renamed, static_cast<int>(steps.size()));

  int reported = 0;
  for (int killAt = 1; killAt <= static_cast<int>(steps.size()); ++killAt) {
    SCOPED_TRACE("killed before step " + std::to_string(killAt) + ", " +
                 steps[static_cast<std::size_t>(killAt - 1)]);
    store::testing::TempDir dir(ScratchBase());
    const int status = ProgramUntilKilled(dir.Path(), killAt);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    Station next(dir.Path());
    const std::string notices = next.StartNotices();
    const bool named = notices.find(kSerialText) != std::string::npos;
    const bool recorded = store::FindCard(next.kbrn->Workfile, kSer0, kSer1);
    const bool mayBeWritten = killAt >= firstStepAfterSending;
    if (mayBeWritten) {
      EXPECT_TRUE(recorded || named) << notices;
    }
    reported += named ? 1 : 0;
    // A save cut short between writing the new main file and putting it in place: the
    // temporary file holds the card, and is kept and named.
    if (killAt == flushed || killAt == renamed) {
      EXPECT_NE(notices.find("UNSAVED CARD 0042 1234 KEPT"), std::string::npos) << notices;
      EXPECT_TRUE(fs::exists(dir.Path() / "Newfile.kbw.tmp.unsaved"));
    }

    // The journal is whole, header first, and says the action did not finish when the
    // start named it.
    const auto journal = store::ReadWholeFile(dir.Path() / "Journal-2026-12.csv");
    if (journal && !journal->empty()) {  // empty: killed before its first line
      const auto records = store::ParseCsvText(*journal);
      ASSERT_TRUE(records.has_value()) << *journal;
      EXPECT_EQ(journal->rfind(store::kJournalHeader, 0), 0u);
      const bool interrupted = journal->find(",interrupted,") != std::string::npos;
      EXPECT_EQ(interrupted, notices.find("UNFINISHED CARD") != std::string::npos) << *journal;
    }
    // Said once: the start after that knows the action is closed.
    next.kbrn.reset();
    Station after(dir.Path());
    EXPECT_EQ(after.StartNotices().find(kSerialText), std::string::npos) << after.StartNotices();
    // Whatever the kill left, the workfile opens whole.
    store::Workfile onDisk;
    EXPECT_TRUE(store::LoadWorkfile(dir.Path(), "Newfile", onDisk));
  }
  // The steps between the journal's started line and its outcome do get reported.
  EXPECT_GT(reported, 0);
}

}  // namespace
}  // namespace kb
