#pragma once
// A simulated line: one to eight stations, each the real window model with its own
// simulated programmer and working folder on the real file system, on one virtual
// clock, optionally sharing an in-process serial registry. A schedule of events (card
// swaps, operator keys, programmer faults, a full disk, the registry away, kills between
// ticks and inside file writes, restarts) is applied one event at a time, and what the
// line did stays visible to the invariants: every card that was ever in a slot, every
// frame each programmer took, each station's files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HcsMain.h"
#include "controls/Beeper.h"
#include "controls/VirtualClock.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"
#include "simulation/RegistryBackend.h"
#include "support/TempDir.h"

namespace kb::simulation {

// How a line is made up; drawn from a run's seed.
struct LineSetup {
  int stations = 1;
  bool registry = false;
  // Every station is given the same name (two PCs with one computer name).
  bool oneName = false;
  bool autoProgram = true;
  bool refuseRecordedSerial = false;
  bool discardFailedSerial = false;
  // [station] pace=device: the run polls for the programmer's answers.
  bool devicePace = false;
  // Cards already in each workfile when the line starts (a batch near a full workfile).
  int prefilledCards = 0;
  // The schedule may make the registry slow or hang (RegistrySlow, RegistryHangs).
  bool slowRegistry = false;
};

enum class EventKind {
  Wait,             // value: virtual milliseconds
  InsertBlank,      // the card in the slot (if any) is taken out, a blank one put in
  InsertForeign,    // ... a programmed card of another product put in
  TakeOut,          // the card is taken out and the slot stays empty
  Program,          // PROGRAM
  GoOn,             // F8
  Exit,             // EXIT (Escape)
  Kill,             // the process is killed between two ticks
  KillInWrite,      // ... just before file step `value` from now (1 = the next one)
  ProgrammerFault,  // value: which fault (see the table in LineWorld.cpp)
  DiskFull,         // the next `value` file steps fail: ENOSPC, or EROFS for an even value
                    // (the folder made read-only)
  RegistryAway,     // the registry's server stops answering
  RegistryBack,     // ... and answers again
  InputFromFile,    // the entry mode: Input from File
  ManualEntry,      // ... Manual Entry
  EditWord,         // a word of DATA TO PROGRAM typed into; value picks the word and text
  Restart,          // a station that ended is started again
  InsertOldCard,    // a card of the line taken out before is put in again (value picks it)
  ModifyCardMode,   // the entry mode: Modify Card
  ModifyTo,         // SER_0 and SER_1 set to another card's serial (value picks it), MODIFY
  RegistrySlow,     // every registry call takes `value` ms from now (0: at once again)
  RegistryHangs,    // the registry takes connections and never answers, until it is back
};

struct Event {
  EventKind kind = EventKind::Wait;
  int station = 0;
  int value = 0;
};

[[nodiscard]] std::string Describe(const Event& event);

// One station of the line.
class SimStation {
 public:
  SimStation(int index, std::string name, std::uint16_t ser1, std::filesystem::path dir,
             controls::VirtualClock& clock);
  ~SimStation();
  SimStation(const SimStation&) = delete;
  SimStation& operator=(const SimStation&) = delete;

  int index;
  std::string name;
  std::uint16_t ser1;
  std::filesystem::path dir;
  controls::VirtualClock& clock;
  controls::CountingBeeper beeper;
  sim::SimulatedProgrammer programmer{clock};
  sim::SimulatedSerialDevice port{programmer};
  std::unique_ptr<programmer::SerialDevice> device;  // the port as the process sees it
  std::unique_ptr<app::TKbrn> kbrn;                  // none while the station is down

  // File steps: when the process is killed (steps from now), how many more fail as on
  // a full disk.
  std::optional<int> killInSteps;
  int failingSteps = 0;
  int failingError = 0;
  bool killed = false;      // the process died; it is gone at the end of the step
  bool terminated = false;  // the process left by itself (EXIT)
  int starts = 0;
  // How long the station's processes waited on registry calls, all told.
  std::int64_t waitedMs = 0;
  // Which card of the line's card box is in the slot.
  std::optional<std::size_t> cardInSlot;

  [[nodiscard]] bool Up() const { return kbrn != nullptr; }
  void Kill();
  // The processes of this station that were killed (see ProcessNumber).
  std::vector<int> killedProcesses;
  // A process was killed while the disk refused some of its journal lines: the registry
  // may hold lines its journal never got.
  bool journalLinesLost = false;
};

// A number for the station's current process, unique on the line.
[[nodiscard]] int ProcessNumber(const SimStation& station);

class LineWorld {
 public:
  // `backend`: where the registry lives when the setup has one; the in-process stand-in
  // when none is given.
  explicit LineWorld(const LineSetup& setup, RegistryBackend* backend = nullptr);
  ~LineWorld();

  // Applies one event; the stations whose processes ended are taken down afterwards.
  void Apply(const Event& event);
  // The line winds down as a shift ends: faults cleared, disks and the registry back,
  // every station started, left idle for a while and then left by EXIT.
  void WindDown();

  [[nodiscard]] const LineSetup& Setup() const { return setup_; }
  [[nodiscard]] std::vector<std::unique_ptr<SimStation>>& Stations() { return stations_; }
  // The registry's tables now, and whether the stations reach it.
  [[nodiscard]] RegistryServer Registry() { return backend_->Snapshot(); }
  [[nodiscard]] bool RegistryUp() const { return backend_->up; }
  // Every card that was ever in a slot: its words now (the ones in slots read from
  // their programmers).
  [[nodiscard]] std::vector<sim::ChipWords> Cards();
  // Cards put in as another product's: never counted as this line's.
  [[nodiscard]] bool Foreign(std::size_t card) const { return foreign_[card]; }
  [[nodiscard]] std::int64_t NowMs() const { return clock_.NowMs(); }

  // The disk has refused what the station holds in memory (or is about to).
  [[nodiscard]] static bool OnlyInMemory(const SimStation& station);

  // Called with what happened at each step of WindDown, for a replay's trace.
  std::function<void(const std::string&)> onWindDown;

  // Serials the operator typed in: the operator's choice, not the line's.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> typedSerials;

 private:
  void Start(SimStation& station);
  void TakeDown(SimStation& station);
  void SwapCard(SimStation& station, std::optional<sim::ChipWords> next);
  // A programmed card of the line (not `besides`), picked by `pick`; none when there is none.
  [[nodiscard]] std::optional<std::size_t> LineCard(int pick, std::optional<std::size_t> besides);
  void WriteOptions(const SimStation& station) const;
  void Prefill(const SimStation& station) const;
  LineSetup setup_;
  testing::TempDir root_;
  controls::VirtualClock clock_;
  MemoryBackend memory_;
  RegistryBackend* backend_ = &memory_;
  std::vector<std::unique_ptr<SimStation>> stations_;
  std::vector<sim::ChipWords> box_;  // cards taken out of a slot, as they were then
  std::vector<bool> foreign_;
  int typed_ = 0;
};

}  // namespace kb::simulation
