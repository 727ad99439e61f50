#include "simulation/MemoryRegistry.h"

#include <algorithm>

#include "card/WordText.h"

namespace kb::simulation {
bool MemoryRegistry::Connect() {
  connected_ = true;
  return true;
}

line::Reservation MemoryRegistry::Reserve(std::uint16_t ser0, std::uint16_t ser1) {
  line::Reservation answer;
  if (!Connect()) return answer;
  ++server_.clock;
  auto [row, inserted] = server_.serials.try_emplace(
      {ser1, ser0},
      RegistrySerial{line::SerialState::Reserved, station_, stationId_, server_.clock, process_});
  answer.station = row->second.station;
  answer.since = std::to_string(row->second.reservedAt);
  if (inserted || (row->second.state == line::SerialState::Reserved && Own(row->second)))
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
  if (row == server_.serials.end() || !Own(row->second) ||
      row->second.state != line::SerialState::Reserved)
    return;
  switch (settlement.kind) {
    case line::Settlement::Kind::Programmed:
      row->second.state = line::SerialState::Programmed;
      break;
    case line::Settlement::Kind::Discard: row->second.state = line::SerialState::Discarded; break;
    case line::Settlement::Kind::Release: server_.serials.erase(row); break;
  }
}

void MemoryRegistry::Insert(const line::Attempt& attempt) {
  server_.attempts.try_emplace({station_, stationId_, attempt.seq}, attempt);
}

std::optional<std::uint16_t> MemoryRegistry::SendAndReserveNext(
    const std::vector<line::Settlement>& settlements, const std::vector<line::Attempt>& attempts,
    std::uint16_t ser0, std::uint16_t ser1, bool withCheckDigit,
    const std::function<bool(std::uint16_t)>& skip) {
  if (!Connect()) return std::nullopt;
  ++server_.clock;
  for (const line::Settlement& settlement : settlements) Apply(settlement);
  for (const line::Attempt& attempt : attempts) Insert(attempt);
  for (auto candidate = line::NextSer0Candidate(ser0, withCheckDigit); candidate;
       candidate = line::NextSer0Candidate(*candidate, withCheckDigit)) {
    if (skip && skip(*candidate)) continue;
    if (server_.serials
            .try_emplace({ser1, *candidate}, RegistrySerial{line::SerialState::Reserved, station_,
                                                            stationId_, server_.clock, process_})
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
    if (std::get<0>(key) == station_ && std::get<1>(key) == stationId_)
      last = std::max(last, std::get<2>(key));
  return last;
}

std::optional<bool> MemoryRegistry::SentToCard(std::uint16_t ser0, std::uint16_t ser1) {
  if (!Connect()) return std::nullopt;
  const std::string s0 = card::FormatWordText(ser0);
  const std::string s1 = card::FormatWordText(ser1);
  for (const auto& [key, attempt] : server_.attempts)
    if (std::get<0>(key) == station_ && attempt.entry.action == "program" &&
        attempt.entry.result == store::kResultStarted && attempt.entry.ser0 == s0 &&
        attempt.entry.ser1 == s1)
      return true;
  return false;
}

std::optional<std::vector<line::OpenReservation>> MemoryRegistry::OpenReservations(
    bool allStations) {
  if (!Connect()) return std::nullopt;
  std::vector<line::OpenReservation> open;
  for (const auto& [serial, row] : server_.serials)
    if (row.state == line::SerialState::Reserved && (allStations || Own(row)))
      open.push_back({serial.second, serial.first, row.station, std::to_string(row.reservedAt)});
  return open;
}

}  // namespace kb::simulation
