#include "simulation/Invariants.h"

#include <algorithm>
#include <map>
#include <set>

#include "card/CardImage.h"
#include "card/WordText.h"
#include "line/Outbox.h"
#include "store/AtomicFile.h"
#include "store/CsvRecords.h"
#include "store/JournalRecovery.h"
#include "store/Workfile.h"
#include "store/WorkfileFiles.h"

namespace kb::simulation {
namespace {

namespace fs = std::filesystem;
using SerialKey = std::pair<std::uint16_t, std::uint16_t>;  // (ser0, ser1)

std::string SerialText(SerialKey serial) {
  return card::FormatWordText(serial.second) + " " + card::FormatWordText(serial.first);
}

bool Blank(const sim::ChipWords& words) {
  return std::all_of(words.begin(), words.end(), [](std::uint16_t w) { return w == 0; });
}

SerialKey SerialOf(const sim::ChipWords& words) {
  return {words[card::word::Ser0], words[card::word::Ser1]};
}

bool Typed(const LineWorld& world, SerialKey serial) {
  return std::find(world.typedSerials.begin(), world.typedSerials.end(), serial) !=
         world.typedSerials.end();
}

// The journal lines a station's folder holds, header left out, each its columns.
std::vector<store::CsvRecord> JournalLines(const fs::path& dir) {
  std::vector<store::CsvRecord> lines;
  std::error_code error;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("Journal-") && name.ends_with(".csv")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const auto bytes = store::ReadWholeFile(file, 64U << 20);
    if (!bytes) continue;
    auto records = store::ParseCsvText(*bytes);
    if (!records) continue;
    for (std::size_t i = 1; i < records->size(); ++i) lines.push_back(std::move((*records)[i]));
  }
  return lines;
}

// Journal columns.
constexpr std::size_t kAction = 1, kResult = 2, kSer0 = 4, kSer1 = 5;

bool Names(const store::CsvRecord& line, SerialKey serial) {
  return line.size() > kSer1 && line[kSer0] == card::FormatWordText(serial.first) &&
         line[kSer1] == card::FormatWordText(serial.second);
}

// Whether the station's files (or, while its process runs, its memory) name the serial.
bool Traced(SimStation& station, SerialKey serial) {
  store::Workfile onDisk;
  if (store::LoadWorkfile(station.dir, "Newfile", onDisk) &&
      store::PositionOf(onDisk, serial.first, serial.second) != 0)
    return true;
  for (const store::CsvRecord& line : JournalLines(station.dir))
    if (Names(line, serial)) return true;
  if (station.Up() && !station.killed) {
    const app::TKbrn& kbrn = *station.kbrn;
    if (store::PositionOf(kbrn.Workfile, serial.first, serial.second) != 0) return true;
    if (kbrn.Station.journal.Kept() > 0) return true;
  }
  return false;
}

std::string KeyText(const sim::ChipWords& words, int first) {
  std::string text;
  for (int w = 3; w >= 0; --w)
    text += card::FormatWordText(words[static_cast<std::size_t>(first + w)]);
  return text;
}

std::optional<Violation> OneSerialOneChip(LineWorld& world) {
  std::map<SerialKey, std::size_t> seen;
  const auto cards = world.Cards();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (world.Foreign(i) || Blank(cards[i])) continue;
    const SerialKey serial = SerialOf(cards[i]);
    if (Typed(world, serial)) continue;
    const auto [at, fresh] = seen.emplace(serial, i);
    if (!fresh)
      return Violation{"OneSerialOneChip", "cards " + std::to_string(at->second) + " and " +
                                               std::to_string(i) + " both carry " +
                                               SerialText(serial)};
  }
  return std::nullopt;
}

std::optional<Violation> NeverSentAgain(LineWorld& world) {
  // Every frame of every programmer, in the order they were taken.
  std::vector<std::pair<sim::CardWrite, int>> writes;
  for (auto& station : world.Stations())
    for (const sim::CardWrite& write : station->programmer.CardWrites())
      writes.emplace_back(write, station->index);
  std::stable_sort(writes.begin(), writes.end(),
                   [](const auto& a, const auto& b) { return a.first.atMs < b.first.atMs; });
  std::map<SerialKey, std::pair<std::int64_t, int>> written;
  for (const auto& [write, station] : writes) {
    const SerialKey serial{write.ser0, write.ser1};
    if (Typed(world, serial)) continue;
    if (const auto before = written.find(serial); before != written.end())
      return Violation{
          "NeverSentAgain",
          "station " + std::to_string(station) + " sent " + SerialText(serial) + " at " +
              std::to_string(write.atMs) + " ms; station " + std::to_string(before->second.second) +
              " had written it onto a card at " + std::to_string(before->second.first) + " ms"};
    if (write.written) written.emplace(serial, std::make_pair(write.atMs, station));
  }
  return std::nullopt;
}

std::optional<Violation> EveryCardTraced(LineWorld& world) {
  for (auto& station : world.Stations())
    for (const sim::CardWrite& write : station->programmer.CardWrites()) {
      if (!write.written) continue;
      const SerialKey serial{write.ser0, write.ser1};
      if (!Traced(*station, serial))
        return Violation{"EveryCardTraced", "station " + std::to_string(station->index) +
                                                " wrote " + SerialText(serial) + " at " +
                                                std::to_string(write.atMs) +
                                                " ms: neither its workfile nor its journal has it"};
    }
  return std::nullopt;
}

std::optional<Violation> JournalTellsTruth(LineWorld& world) {
  for (auto& station : world.Stations()) {
    std::set<SerialKey> written;
    for (const sim::CardWrite& write : station->programmer.CardWrites())
      if (write.written && write.command == 'P') written.insert({write.ser0, write.ser1});
    for (const store::CsvRecord& line : JournalLines(station->dir)) {
      if (line.size() <= kSer1 || line[kAction] != "program" || line[kResult] != "ok") continue;
      const SerialKey serial{card::ParseWordText(line[kSer0]), card::ParseWordText(line[kSer1])};
      if (!written.contains(serial))
        return Violation{"JournalTellsTruth", "station " + std::to_string(station->index) +
                                                  "'s journal says " + SerialText(serial) +
                                                  " was programmed; no card was written with it"};
    }
  }
  return std::nullopt;
}

std::optional<Violation> NoKeyOutside(LineWorld& world) {
  std::set<std::string> keys;
  for (const sim::ChipWords& words : world.Cards()) {
    if (Blank(words)) continue;
    for (const int first : {card::word::Key1, card::word::Key2}) {
      const std::string key = KeyText(words, first);
      if (key != std::string(16, '0')) keys.insert(key);
    }
  }
  const auto holds = [&keys](const std::string& text) -> std::optional<std::string> {
    for (const std::string& key : keys)
      if (text.find(key) != std::string::npos) return key;
    return std::nullopt;
  };
  for (auto& station : world.Stations()) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(station->dir, error)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with("Journal-") && !name.starts_with("LineOutbox")) continue;
      const auto bytes = store::ReadWholeFile(entry.path(), 64U << 20);
      if (!bytes) continue;
      if (const auto key = holds(*bytes))
        return Violation{"NoKeyOutside", entry.path().filename().string() + " of station " +
                                             std::to_string(station->index) + " holds key " + *key};
    }
  }
  for (const auto& [id, attempt] : world.Registry().attempts) {
    const store::JournalEntry& e = attempt.entry;
    const std::string all = e.action + e.result + e.verify + e.ser0 + e.ser1 + e.config +
                            e.key1Method + e.key2Method + e.key1Check + e.key2Check + e.workfile;
    if (const auto key = holds(all))
      return Violation{"NoKeyOutside", "the registry holds key " + *key};
  }
  return std::nullopt;
}

std::optional<Violation> TicksGoOn(LineWorld& world) {
  for (auto& station : world.Stations()) {
    if (station->waitedMs > 0)
      return Violation{"TicksGoOn", "station " + std::to_string(station->index) +
                                        "'s window waited " + std::to_string(station->waitedMs) +
                                        " ms on the registry"};
    if (!station->Up() || station->killed || station->terminated) continue;
    const controls::Timer& timer = station->kbrn->Tsht;
    const std::int64_t ahead = timer.DueAtMs() - world.NowMs();
    if (!timer.Enabled() || ahead < 0 || ahead > 10000)
      return Violation{"TicksGoOn", "station " + std::to_string(station->index) +
                                        "'s run has no tick due within 10 s (state " +
                                        std::to_string(station->kbrn->Run.State) + ")"};
  }
  return std::nullopt;
}

std::optional<Violation> RegistryHoldsCards(LineWorld& world) {
  const RegistryServer registry = world.Registry();
  for (auto& station : world.Stations())
    for (const sim::CardWrite& write : station->programmer.CardWrites()) {
      if (!write.written || write.command != 'P') continue;
      const SerialKey serial{write.ser0, write.ser1};
      if (Typed(world, serial)) continue;
      const auto row = registry.serials.find({serial.second, serial.first});
      if (row == registry.serials.end())
        return Violation{"RegistryHoldsCards", SerialText(serial) + ", written by station " +
                                                   std::to_string(station->index) +
                                                   ", is free in the registry"};
      if (row->second.station != station->name)
        return Violation{"RegistryHoldsCards", SerialText(serial) + ", written by station " +
                                                   std::to_string(station->index) +
                                                   ", is held by " + row->second.station};
    }
  return std::nullopt;
}

std::optional<Violation> AttemptsExactlyOnce(LineWorld& world) {
  // Each line as the registry keeps it: its station and its columns.
  using Line = std::vector<std::string>;
  std::multiset<Line> journalled;
  for (auto& station : world.Stations())
    for (store::CsvRecord& line : JournalLines(station->dir)) {
      if (line.size() < 13) continue;
      line.insert(line.begin(), station->name);
      line.resize(13);  // the station and the journal's columns up to the workfile
      journalled.insert(std::move(line));
    }
  std::multiset<Line> registered;
  for (const auto& [id, attempt] : world.Registry().attempts) {
    const store::JournalEntry& e = attempt.entry;
    registered.insert({std::get<0>(id), attempt.time, e.action, e.result, e.verify, e.ser0, e.ser1,
                       e.config, e.key1Method, e.key2Method, e.key1Check, e.key2Check, e.workfile});
  }
  std::set<std::string> killedOnes;
  for (auto& station : world.Stations())
    if (!station->killedProcesses.empty()) killedOnes.insert(station->name);
  for (const Line& line : journalled) {
    const std::size_t inRegistry = registered.count(line);
    // One refusal made twice in one second is two equal lines: a kill between the outbox
    // and the journal leaves the journal one short, and no file can tell which.
    if (inRegistry > journalled.count(line) && killedOnes.contains(line[0]) &&
        line[3] != "started" && !store::ResultMayLeaveSerialOnCard(line[3]))
      continue;
    if (inRegistry != journalled.count(line))
      return Violation{"AttemptsExactlyOnce",
                       "station " + line[0] + "'s journal line " + line[1] + " " + line[2] + " " +
                           line[3] + " " + line[6] + " " + line[5] + " is " +
                           std::to_string(registered.count(line)) + " times in the registry, " +
                           std::to_string(journalled.count(line)) + " in journals"};
  }
  std::set<std::string> lostSome;
  for (auto& station : world.Stations())
    if (station->journalLinesLost) lostSome.insert(station->name);
  for (const Line& line : registered)
    if (!journalled.contains(line) && !lostSome.contains(line[0]))
      return Violation{"AttemptsExactlyOnce", "the registry holds a line of " + line[0] +
                                                  " that no journal has: " + line[1] + " " +
                                                  line[2] + " " + line[3]};
  return std::nullopt;
}

std::optional<Violation> NoReservationLeft(LineWorld& world) {
  std::set<SerialKey> sent;
  std::set<int> killed;
  // Reservations the stations' folders know they made, each with its station's identity.
  std::set<std::pair<std::string, SerialKey>> noted;
  std::set<std::string> killedIds;  // identities of stations some process of which was killed
  for (auto& station : world.Stations()) {
    // What the station sent, or was about to send when it went: its "started" lines.
    for (const store::CsvRecord& line : JournalLines(station->dir))
      if (line.size() > kSer1 && line[kResult] == "started")
        sent.insert({card::ParseWordText(line[kSer0]), card::ParseWordText(line[kSer1])});
    killed.insert(station->killedProcesses.begin(), station->killedProcesses.end());
    line::Outbox outbox;
    outbox.Load(station->dir);
    for (const line::Serial& serial : outbox.Reserved())
      noted.insert({outbox.Id(), {serial.ser0, serial.ser1}});
    // A real server does not know the simulation's processes: its rows go by the
    // station's identity, any of whose processes may have left them.
    if (!station->killedProcesses.empty()) killedIds.insert(outbox.Id());
  }
  // A process killed between the registry's reservation and its folder's note of it
  // leaves a reservation nobody can tell from one whose card may hold the serial: it
  // stays. Every other one goes back once its station has left by EXIT.
  for (const auto& [serial, row] : world.Registry().serials)
    if (row.state == line::SerialState::Reserved &&
        (!(killed.contains(row.process) ||
           (row.process < 0 && killedIds.contains(row.stationId))) ||
         noted.contains({row.stationId, {serial.second, serial.first}})) &&
        !sent.contains({serial.second, serial.first}))
      return Violation{"NoReservationLeft", SerialText({serial.second, serial.first}) +
                                                " is still reserved by " + row.station +
                                                " after EXIT, and no card was sent it"};
  return std::nullopt;
}

}  // namespace

std::optional<Violation> CheckAfterEvent(LineWorld& world) {
  for (const auto check : {OneSerialOneChip, NeverSentAgain, EveryCardTraced, JournalTellsTruth,
                           NoKeyOutside, TicksGoOn})
    if (auto violation = check(world)) return violation;
  return std::nullopt;
}

std::optional<Violation> CheckAfterShift(LineWorld& world) {
  if (auto violation = CheckAfterEvent(world)) return violation;
  if (!world.Setup().registry) return std::nullopt;
  for (const auto check : {RegistryHoldsCards, AttemptsExactlyOnce, NoReservationLeft})
    if (auto violation = check(world)) return violation;
  return std::nullopt;
}

}  // namespace kb::simulation
