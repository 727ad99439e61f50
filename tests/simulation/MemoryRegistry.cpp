#include "simulation/MemoryRegistry.h"

#include <algorithm>

#include "card/WordText.h"
#include "store/Workfile.h"

namespace kb::simulation {
namespace {

// SER_0 values above `ser0` in the order a batch takes them, as the line's registry
// walks them.
std::optional<std::uint16_t> NextCandidate(std::uint16_t ser0, bool withCheckDigit) {
  if (withCheckDigit) {
    for (unsigned base = (ser0 >> 4) + 1U; base <= 0xFFFU; ++base) {
      const auto candidate = card::ApplySer0Check(static_cast<std::uint16_t>(base << 4));
      if (candidate != store::kEndSerial) return candidate;
    }
    return std::nullopt;
  }
  if (ser0 + 1U >= store::kEndSerial) return std::nullopt;
  return static_cast<std::uint16_t>(ser0 + 1U);
}

}  // namespace

void MemoryRegistry::Drop() {
  if (const auto held = server_.live.find(station_);
      held != server_.live.end() && held->second == this)
    server_.live.erase(held);
  connected_ = false;
}

bool MemoryRegistry::Reach() {
  if (!cut_ && server_.up) return true;
  // A server that went away lost every session, and their locks with them.
  if (!server_.up) server_.live.clear();
  Drop();
  reason_ = cut_ ? "the process has ended" : "server closed the connection unexpectedly";
  return false;
}

bool MemoryRegistry::Connect() {
  if (!Reach()) return false;
  if (connected_) return true;
  const auto [held, taken] = server_.live.try_emplace(station_, this);
  if (!taken && held->second != this) {
    reason_ = line::StationNameTakenReason(station_);
    return false;
  }
  connected_ = true;
  reason_.clear();
  return true;
}

line::Reservation MemoryRegistry::Reserve(std::uint16_t ser0, std::uint16_t ser1) {
  line::Reservation answer;
  if (!Connect()) return answer;
  ++server_.clock;
  auto [row, inserted] =
      server_.serials.try_emplace({ser1, ser0}, RegistrySerial{line::SerialState::Reserved,
                                                               station_, server_.clock});
  answer.station = row->second.station;
  answer.since = std::to_string(row->second.reservedAt);
  if (inserted || (row->second.state == line::SerialState::Reserved &&
                   row->second.station == station_))
    answer.outcome = line::Reservation::Outcome::Reserved;
  else if (row->second.state == line::SerialState::Reserved)
    answer.outcome = line::Reservation::Outcome::HeldElsewhere;
  else
    answer.outcome = line::Reservation::Outcome::Recorded;
  return answer;
}

void MemoryRegistry::Apply(const line::Settlement& settlement) {
  const auto row = server_.serials.find({settlement.serial.ser1, settlement.serial.ser0});
  // Only this station's own open reservation takes an outcome.
  if (row == server_.serials.end() || row->second.station != station_ ||
      row->second.state != line::SerialState::Reserved)
    return;
  switch (settlement.kind) {
    case line::Settlement::Kind::Programmed: row->second.state = line::SerialState::Programmed; break;
    case line::Settlement::Kind::Discard: row->second.state = line::SerialState::Discarded; break;
    case line::Settlement::Kind::Release: server_.serials.erase(row); break;
  }
}

void MemoryRegistry::Insert(const line::Attempt& attempt) {
  const auto [row, inserted] = server_.attempts.try_emplace({station_, attempt.seq}, attempt);
  if (inserted || line::SameAttempt(row->second, attempt)) return;
  // Another process's line under this station's name had the number: this one takes
  // the station's next.
  std::int64_t last = 0;
  for (const auto& [key, held] : server_.attempts)
    if (key.first == station_) last = std::max(last, key.second);
  server_.attempts.emplace(std::make_pair(station_, last + 1), attempt);
}

std::optional<std::uint16_t> MemoryRegistry::SendAndReserveNext(
    const std::vector<line::Settlement>& settlements, const std::vector<line::Attempt>& attempts,
    std::uint16_t ser0, std::uint16_t ser1, bool withCheckDigit,
    const std::function<bool(std::uint16_t)>& skip) {
  if (!Connect()) return std::nullopt;
  ++server_.clock;
  for (const line::Settlement& settlement : settlements) Apply(settlement);
  for (const line::Attempt& attempt : attempts) Insert(attempt);
  for (auto candidate = NextCandidate(ser0, withCheckDigit); candidate;
       candidate = NextCandidate(*candidate, withCheckDigit)) {
    if (skip && skip(*candidate)) continue;
    if (server_.serials
            .try_emplace({ser1, *candidate},
                         RegistrySerial{line::SerialState::Reserved, station_, server_.clock})
            .second)
      return candidate;
  }
  return std::nullopt;
}

bool MemoryRegistry::Send(const std::vector<line::Settlement>& settlements,
                          const std::vector<line::Attempt>& attempts) {
  if (settlements.empty() && attempts.empty()) return true;
  if (!Connect()) return false;
  ++server_.clock;
  for (const line::Settlement& settlement : settlements) Apply(settlement);
  for (const line::Attempt& attempt : attempts) Insert(attempt);
  return true;
}

std::optional<std::int64_t> MemoryRegistry::LastAttemptNumber() {
  if (!Connect()) return std::nullopt;
  std::int64_t last = 0;
  for (const auto& [key, attempt] : server_.attempts)
    if (key.first == station_) last = std::max(last, key.second);
  return last;
}

std::optional<std::string> MemoryRegistry::LastProgramResult(std::uint16_t ser0,
                                                             std::uint16_t ser1) {
  if (!Connect()) return std::nullopt;
  std::optional<std::string> result;
  const std::string s0 = card::FormatWordText(ser0);
  const std::string s1 = card::FormatWordText(ser1);
  for (const auto& [key, attempt] : server_.attempts)
    if (key.first == station_ && attempt.entry.action == "program" && attempt.entry.ser0 == s0 &&
        attempt.entry.ser1 == s1)
      result = attempt.entry.result;  // the map is ordered by number: the last one wins
  return result;
}

std::optional<std::vector<line::OpenReservation>> MemoryRegistry::OpenReservations(
    bool allStations) {
  if (!Connect()) return std::nullopt;
  std::vector<line::OpenReservation> open;
  for (const auto& [serial, row] : server_.serials)
    if (row.state == line::SerialState::Reserved && (allStations || row.station == station_))
      open.push_back({serial.second, serial.first, row.station, std::to_string(row.reservedAt)});
  return open;
}

}  // namespace kb::simulation
