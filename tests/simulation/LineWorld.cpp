#include "simulation/LineWorld.h"

#include <cerrno>
#include <fstream>

#include "app/ControlRules.h"
#include "card/WordText.h"
#include "card/window/WordField.h"
#include "simulation/SimulatedLink.h"
#include "store/AtomicFile.h"
#include "store/NextSerial.h"
#include "store/Workfile.h"
#include "store/WorkfileFiles.h"

namespace kb::simulation {
namespace {

namespace fs = std::filesystem;

// The port as a process sees it: once the process is killed, nothing it does reaches the
// programmer any more (what the programmer was already given, it may still carry out).
class ProcessPort final : public programmer::SerialDevice {
 public:
  ProcessPort(programmer::SerialDevice& port, const bool& killed) : port_(port), killed_(killed) {}
  programmer::OpenResult Open(int port) override { return port_.Open(port); }
  [[nodiscard]] bool IsOpen() const override { return port_.IsOpen(); }
  programmer::SerialResult<programmer::LineSettings> GetLineSettings() override {
    return port_.GetLineSettings();
  }
  programmer::SerialStatus SetLineSettings(const programmer::LineSettings& settings) override {
    return killed_ ? programmer::SerialStatus::Success() : port_.SetLineSettings(settings);
  }
  programmer::SerialStatus SetImmediateReadTimeouts() override {
    return port_.SetImmediateReadTimeouts();
  }
  programmer::SerialResult<int> Read(std::span<std::uint8_t> buffer) override {
    if (killed_) return programmer::SerialResult<int>::Success(0);
    return port_.Read(buffer);
  }
  programmer::SerialResult<int> Write(std::span<const std::uint8_t> bytes) override {
    if (killed_) return programmer::SerialResult<int>::Success(static_cast<int>(bytes.size()));
    return port_.Write(bytes);
  }
  programmer::SerialStatus SetRts(bool on) override {
    return killed_ ? programmer::SerialStatus::Success() : port_.SetRts(on);
  }
  programmer::SerialResult<programmer::ModemStatus> GetModemStatus() override {
    return port_.GetModemStatus();
  }
  // A killed process's port is closed by the system when the line takes it down.
  void Close() override {
    if (!killed_) port_.Close();
  }
  [[nodiscard]] std::string DeviceName(int port) const override { return port_.DeviceName(port); }

 private:
  programmer::SerialDevice& port_;
  const bool& killed_;
};

// The programmer faults a schedule picks from; 0 clears them.
sim::Faults FaultNumber(int number) {
  sim::Faults faults;
  switch (number) {
    case 1: faults.forcedResult = 'E'; break;
    case 2: faults.forcedResult = 'I'; break;
    case 3: faults.forcedResult = 'T'; break;
    case 4: faults.forcedResult = 0x85; break;
    case 5: faults.silent = true; break;
    case 6: faults.lateByMs = 3500; break;
    case 7: faults.readBackWord = 1; break;  // SER_0 reads back otherwise
    case 8: faults.cutShortBy = 1; break;
    default: break;
  }
  return faults;
}

constexpr const char* kFaultNames[] = {"none",   "E",    "I",         "T",        "card error 133",
                                       "silent", "late", "read-back", "cut short"};

// No card action asked for or under way.
bool Idle(const app::TKbrn& kbrn) {
  return !kbrn.Station.pending && kbrn.Run.PendingRequest == programmer::Request::None;
}

constexpr std::uint16_t kForeignSer1 = 0x0FEE;
constexpr std::int64_t kSwapMs = 700;
constexpr std::uint16_t kPrefilledSer1 = 0x0FF0;

}  // namespace

std::string Describe(const Event& event) {
  const std::string s = "station " + std::to_string(event.station) + ": ";
  const std::string v = std::to_string(event.value);
  switch (event.kind) {
    case EventKind::Wait: return "wait " + v + " ms";
    case EventKind::InsertBlank: return s + "put in a blank card";
    case EventKind::InsertForeign: return s + "put in another product's card";
    case EventKind::TakeOut: return s + "take the card out";
    case EventKind::Program: return s + "PROGRAM";
    case EventKind::GoOn: return s + "F8";
    case EventKind::Exit: return s + "EXIT";
    case EventKind::Kill: return s + "kill";
    case EventKind::KillInWrite: return s + "kill before file step " + v + " from now";
    case EventKind::ProgrammerFault:
      return s + "programmer fault: " +
             kFaultNames[static_cast<std::size_t>(event.value) % std::size(kFaultNames)];
    case EventKind::DiskFull:
      return s + (event.value % 2 == 0 ? "folder read-only" : "disk full") + " for " + v +
             " file steps";
    case EventKind::RegistryAway: return "registry away";
    case EventKind::RegistryBack: return "registry back";
    case EventKind::InputFromFile: return s + "Input from File";
    case EventKind::ManualEntry: return s + "Manual Entry";
    case EventKind::EditWord: return s + "type into a word field (" + v + ")";
    case EventKind::Restart: return s + "start again";
    case EventKind::InsertOldCard: return s + "put in a card of the line again (" + v + ")";
    case EventKind::ModifyCardMode: return s + "Modify Card";
    case EventKind::ModifyTo: return s + "MODIFY to another card's serial (" + v + ")";
    case EventKind::RegistrySlow: return "registry calls take " + v + " ms";
    case EventKind::RegistryHangs: return "registry hangs (takes connections, never answers)";
  }
  return "?";
}

SimStation::SimStation(int number, std::string stationName, std::uint16_t productSer1,
                       fs::path folder, controls::VirtualClock& lineClock)
    : index(number),
      name(std::move(stationName)),
      ser1(productSer1),
      dir(std::move(folder)),
      clock(lineClock) {
  device = std::make_unique<ProcessPort>(port, killed);
}

SimStation::~SimStation() { kbrn.reset(); }

void SimStation::Kill() {
  if (killed || !kbrn) return;
  killed = true;
  killedProcesses.push_back(ProcessNumber(*this));
  if (kbrn->Station.journal.Kept() > 0) journalLinesLost = true;
}

int ProcessNumber(const SimStation& station) { return station.index * 100000 + station.starts; }

LineWorld::LineWorld(const LineSetup& setup, RegistryBackend* backend) : setup_(setup) {
  if (backend != nullptr) backend_ = backend;
  for (int i = 0; i < setup.stations; ++i) {
    const fs::path dir = root_.Path() / ("station" + std::to_string(i));
    fs::create_directory(dir);
    // With a registry every station programs one product (one SER_1); alone, each its own.
    const auto ser1 = static_cast<std::uint16_t>(setup.registry ? 0x0042 : 0x0042 + i);
    const std::string name = setup.oneName ? "Line" : "Line" + std::to_string(i);
    stations_.push_back(std::make_unique<SimStation>(i, name, ser1, dir, clock_));
    SimStation& station = *stations_.back();
    WriteOptions(station);
    Prefill(station);
    SwapCard(station, sim::ChipWords{});
    Start(station);
  }
}

LineWorld::~LineWorld() {
  for (auto& station : stations_) station->kbrn.reset();
}

void LineWorld::WriteOptions(const SimStation& station) const {
  const auto flag = [](bool on) { return on ? "true" : "false"; };
  std::ofstream ini(station.dir / "Keyburn.ini", std::ios::binary);
  ini << "[station]\r\nadvance_serial=true\r\nauto_program=" << flag(setup_.autoProgram)
      << "\r\njournal=true\r\nrefuse_recorded_serial=" << flag(setup_.refuseRecordedSerial)
      << "\r\n";
  if (setup_.devicePace) ini << "pace=device\r\n";
  if (setup_.registry)
    ini << "[line]\r\nregistry=simulated\r\nstation=" << station.name
        << "\r\nfailed_serial=" << (setup_.discardFailedSerial ? "discard" : "reuse") << "\r\n";
}

void LineWorld::Prefill(const SimStation& station) const {
  if (setup_.prefilledCards == 0) return;
  store::Workfile workfile;
  store::Clear(workfile, {10350, 18607});
  for (int i = 1; i <= setup_.prefilledCards; ++i) {
    card::CardImage image{};
    image[card::word::Ser0] = static_cast<std::uint16_t>(i);
    image[card::word::Ser1] = kPrefilledSer1;
    store::RecordCardInTable(workfile, image[card::word::Ser0], kPrefilledSer1, image);
  }
  workfile.OpenName = "Newfile";
  (void)store::WriteWorkfileFiles(station.dir, workfile);
}

void LineWorld::Start(SimStation& station) {
  // The port of a killed process is closed by the system by now; till then the
  // programmer went on with what it had been sent.
  if (station.port.IsOpen()) station.port.Close();
  station.killed = false;
  station.terminated = false;
  station.killInSteps.reset();
  station.failingSteps = 0;
  ++station.starts;
  app::Host host{clock_, station.beeper, *station.device, station.dir,
                 [&station] { station.terminated = true; }};
  if (setup_.registry)
    host.makeLink = [this, &station](const std::string&, const std::string& name,
                                     const std::string& id) -> std::unique_ptr<line::RegistryLink> {
      // The registry's calls run on the link, off the window's thread: they take the
      // registry's time without the window waiting for them.
      return std::make_unique<SimulatedLink>(
          [this, &station, name, id](const bool& unreachable) {
            return std::make_unique<ProcessRegistry>(
                backend_->Open(name, id, ProcessNumber(station)), *backend_, station.killed,
                nullptr, &unreachable);
          },
          *backend_, clock_);
    };
  station.kbrn = std::make_unique<app::TKbrn>(std::move(host));
  // Every file step of the process passes here: a kill stops the world before the step,
  // and a full disk fails it.
  station.kbrn->WriteHook = [&station](store::WriteStep, const fs::path&) {
    if (station.killed) return EIO;
    if (station.killInSteps && --*station.killInSteps <= 0) {
      station.Kill();
      return EIO;
    }
    if (station.failingSteps > 0) {
      --station.failingSteps;
      return station.failingError;
    }
    return 0;
  };
  // The operator sets the product's SER_1 before the first card, at every start.
  station.kbrn->Ens1.SetText(card::FormatWordText(station.ser1));
}

void LineWorld::TakeDown(SimStation& station) {
  station.kbrn.reset();
  station.killed = false;
}

void LineWorld::SwapCard(SimStation& station, std::optional<sim::ChipWords> next) {
  if (station.cardInSlot) {
    box_[*station.cardInSlot] = station.programmer.Card().value_or(sim::ChipWords{});
    station.programmer.RemoveCard();
    station.cardInSlot.reset();
    // A hand takes longer than the run's poll to put the next card in.
    if (next) clock_.Advance(kSwapMs);
  }
  if (!next) return;
  station.cardInSlot = box_.size();
  box_.push_back(*next);
  foreign_.push_back(next->at(card::word::Ser1) == kForeignSer1);
  station.programmer.InsertCard(*next);
}

std::optional<std::size_t> LineWorld::LineCard(int pick, std::optional<std::size_t> besides) {
  const std::vector<sim::ChipWords> cards = Cards();
  std::vector<std::size_t> programmed;
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (!foreign_[i] && i != besides &&
        std::any_of(cards[i].begin(), cards[i].end(), [](std::uint16_t w) { return w != 0; }))
      programmed.push_back(i);
  if (programmed.empty()) return std::nullopt;
  return programmed[static_cast<std::size_t>(pick) % programmed.size()];
}

std::vector<sim::ChipWords> LineWorld::Cards() {
  std::vector<sim::ChipWords> cards = box_;
  for (auto& station : stations_)
    if (station->cardInSlot)
      cards[*station->cardInSlot] = station->programmer.Card().value_or(sim::ChipWords{});
  return cards;
}

void LineWorld::Apply(const Event& event) {
  SimStation& station = *stations_[static_cast<std::size_t>(event.station) % stations_.size()];
  const bool up = station.Up() && !station.killed && !station.terminated;
  app::TKbrn* kbrn = station.kbrn.get();
  switch (event.kind) {
    case EventKind::Wait: clock_.Advance(event.value); break;
    case EventKind::InsertBlank: SwapCard(station, sim::ChipWords{}); break;
    case EventKind::InsertForeign: {
      sim::ChipWords words{};
      words[card::word::Ser0] = static_cast<std::uint16_t>(0x1000 + box_.size());
      words[card::word::Ser1] = kForeignSer1;
      SwapCard(station, words);
      break;
    }
    case EventKind::TakeOut: SwapCard(station, std::nullopt); break;
    case EventKind::Program:
      // In Manual Entry only: PROGRAM in Input from File copies a recorded card on purpose,
      // and so does PROGRAM of a serial the workfile shows recorded while the station is
      // not told to refuse it.
      if (up && kbrn->Bprg.Enabled() && kbrn->RGem.ItemIndex() == app::kModeManualEntry &&
          (setup_.refuseRecordedSerial ||
           !store::HoldsCard(kbrn->Workfile, card::ReadWordField(kbrn->Ens0),
                             card::ReadWordField(kbrn->Ens1))))
        kbrn->Bprg.Click();
      break;
    case EventKind::GoOn:
      if (up) kbrn->AcknowledgeStop();
      break;
    // Not while cards are only in memory: the second EXIT, after the panel's warning that
    // it loses them, is the operator's own choice.
    case EventKind::Exit:
      if (up && !OnlyInMemory(station)) kbrn->RequestExit();
      break;
    case EventKind::Kill: station.Kill(); break;
    case EventKind::KillInWrite:
      if (up) station.killInSteps = std::max(1, event.value);
      break;
    case EventKind::ProgrammerFault: station.programmer.SetFaults(FaultNumber(event.value)); break;
    case EventKind::DiskFull:
      station.failingSteps = event.value;
      station.failingError = event.value % 2 == 0 ? EROFS : ENOSPC;
      break;
    case EventKind::RegistryAway: backend_->up = false; break;
    case EventKind::RegistryBack:
      backend_->up = true;
      backend_->hung = false;
      break;
    case EventKind::RegistryHangs: backend_->hung = true; break;
    case EventKind::RegistrySlow: backend_->slowMs = event.value; break;
    // Between card actions: another entry mode chosen while PROGRAM is under way makes the
    // frame carry the fields of that mode, not the serial reserved for it. Left open.
    case EventKind::InputFromFile:
      if (up && kbrn->RGem.Enabled() && Idle(*kbrn)) kbrn->RGem.Click(app::kModeInputFromFile);
      break;
    case EventKind::ManualEntry:
      if (up && kbrn->RGem.Enabled() && Idle(*kbrn)) kbrn->RGem.Click(app::kModeManualEntry);
      break;
    case EventKind::EditWord:
      if (!up) break;
      if (event.value % 3 == 0 && kbrn->Ens0.Enabled()) {
        // A serial of the operator's own, never one the line hands out.
        const auto ser0 = card::ApplySer0Check(static_cast<std::uint16_t>((0xC00 + typed_++) << 4));
        kbrn->Ens0.SetText(card::FormatWordText(ser0));
        typedSerials.emplace_back(ser0, card::ReadWordField(kbrn->Ens1));
      } else if (kbrn->Enu0.Enabled()) {
        kbrn->Enu0.SetText(card::FormatWordText(static_cast<std::uint16_t>(event.value * 257)));
      }
      break;
    case EventKind::Restart:
      if (!station.Up()) Start(station);
      break;
    case EventKind::InsertOldCard:
      if (const auto card = LineCard(event.value, station.cardInSlot)) {
        // The card leaves the box for the slot: the box keeps its place and words.
        if (station.cardInSlot) SwapCard(station, std::nullopt);
        clock_.Advance(kSwapMs);
        for (auto& other : stations_)
          if (other->cardInSlot == card) SwapCard(*other, std::nullopt);
        station.cardInSlot = *card;
        station.programmer.InsertCard(box_[*card]);
      }
      break;
    case EventKind::ModifyCardMode:
      if (up && kbrn->RGem.Enabled() && Idle(*kbrn)) kbrn->RGem.Click(app::kModeModifyCard);
      break;
    case EventKind::ModifyTo: {
      if (!up || kbrn->RGem.ItemIndex() != app::kModeModifyCard ||
          kbrn->Bprg.Tag() != app::kRoleModify || !kbrn->Bprg.Enabled() || !Idle(*kbrn))
        break;
      const auto target = LineCard(event.value, station.cardInSlot);
      if (!target) break;
      const sim::ChipWords words = Cards()[*target];
      const std::uint16_t ser0 = words[card::word::Ser0];
      const std::uint16_t ser1 = words[card::word::Ser1];
      // The card CURRENT DATA still shows (taken out since, the poll has not seen it
      // yet): a MODIFY to its own serial keeps it, it is not another card's.
      if (card::ReadWordField(kbrn->Eos0) == ser0 && card::ReadWordField(kbrn->Eos1) == ser1) break;
      kbrn->Ens1.SetText(card::FormatWordText(ser1));
      kbrn->Ens0.SetText(card::FormatWordText(ser0));
      // Alone, a station writes whatever serial the operator gives it: the operator's
      // choice. On a line the registry must refuse a serial it holds.
      if (!setup_.registry) typedSerials.emplace_back(ser0, ser1);
      kbrn->Bprg.Click();
      break;
    }
  }
  for (auto& each : stations_)
    if (each->Up() && (each->killed || each->terminated)) TakeDown(*each);
}

void LineWorld::WindDown() {
  backend_->up = true;
  backend_->slowMs = 0;
  backend_->hung = false;
  for (auto& station : stations_) {
    station->programmer.ClearFaults();
    station->failingSteps = 0;
    station->killInSteps.reset();
  }
  // Every station leaves; then each is started once more alone and left by EXIT, so that
  // one refused for another's name, or gone while the registry was away, settles too.
  const auto said = [this](const std::string& what) {
    if (onWindDown) onWindDown(what);
  };
  const auto leave = [this, &said](SimStation& station) {
    for (int tries = 0; tries < 3 && station.Up(); ++tries) {
      station.kbrn->RequestExit();
      clock_.Advance(10000);
      said("station " + std::to_string(station.index) + ": EXIT");
      if (station.terminated) TakeDown(station);
    }
  };
  for (auto& station : stations_) leave(*station);
  for (auto& station : stations_) {
    Start(*station);
    clock_.Advance(10000);
    said("station " + std::to_string(station->index) + ": started alone");
    leave(*station);
  }
}

bool LineWorld::OnlyInMemory(const SimStation& station) {
  return station.Up() &&
         (station.kbrn->Station.journal.Kept() > 0 || station.kbrn->Workfile.UnsavedCards > 0 ||
          !station.kbrn->Line.outbox.Persisted() || station.failingSteps > 0);
}

}  // namespace kb::simulation
