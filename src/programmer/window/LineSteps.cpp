#include "programmer/window/LineSteps.h"

#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/WordText.h"
#include "card/window/Ser0Twin.h"
#include "card/window/WordField.h"
#include "line/SerialRegistry.h"
#include "programmer/window/Station.h"
#include "store/NextSerial.h"
#include "texts/BatchTexts.h"
#include "texts/LineTexts.h"
#include "texts/Notices.h"
#include "texts/window/MessagePanel.h"

namespace kb::programmer {

// The registry's own values, named throughout the steps below.
using line::ComputerName;
using line::kRegistryRetryMs;
using line::LineState;
using line::OpenReservation;
using line::Reservation;
using line::Serial;
using line::SerialRegistry;
using line::Settlement;

namespace {

bool InManualEntry(const app::TKbrn& kbrn) {
  return kbrn.RGem.ItemIndex() == app::kModeManualEntry;
}

Serial EntrySerial(app::TKbrn& kbrn) {
  return {card::ReadWordField(kbrn.Ens0), card::ReadWordField(kbrn.Ens1)};
}

std::string SerialText(Serial serial) {
  return texts::SerialText(card::FormatWordText(serial.ser1), card::FormatWordText(serial.ser0));
}

std::int64_t Now(app::TKbrn& kbrn) { return kbrn.GetClock().NowMs(); }

// The registry could not be asked: PROGRAM waits, the panel says so, and the station
// tries again a little later.
void ShowAway(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  line.retryAtMs = Now(kbrn) + kRegistryRetryMs;
  const texts::Language language = texts::CurrentLanguage(kbrn);
  texts::ShowProblem(
      kbrn, texts::LineTextIn(texts::LineText::NoRegistry, language),
      texts::LineTextIn(texts::LineText::NoRegistryDetail, language, line.registry->Reason()));
}

// The registry holds the outcomes that waited and the first `count` attempts of the
// outbox: they are waiting no more.
void Sent(app::TKbrn& kbrn, std::size_t count) {
  LineState& line = kbrn.Line;
  line.unsettled.clear();
  if (count == 0) return;
  if (const store::WriteResult written = line.outbox.Sent(count, kbrn.WriteHook); !written.Ok())
    texts::AddToPanelDetail(kbrn, written.error);
}

// Sends the outcomes and attempts that wait, in one transaction; false when the registry
// is away (they wait for the next try).
bool Flush(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  const std::size_t count = line.outbox.Waiting().size();
  if (count == 0 && line.unsettled.empty()) return true;
  if (!line.registry->Send(line.unsettled, line.outbox.Waiting())) {
    line.retryAtMs = Now(kbrn) + kRegistryRetryMs;
    return false;
  }
  Sent(kbrn, count);
  return true;
}

// An outcome for the registry: sent at once with what waits, or, while an action's end
// is written, with the rest of it.
void Settle(app::TKbrn& kbrn, Settlement settlement) {
  LineState& line = kbrn.Line;
  line.unsettled.push_back(std::move(settlement));
  if (!line.holdSends && !(line.Away() && Now(kbrn) < line.retryAtMs)) Flush(kbrn);
}

// A reservation of this station left without a result by a program that ended: settled
// from the workfile and the attempts the station recorded.
void SettleLeftReservations(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  const auto open = line.registry->OpenReservations(false);
  if (!open) return;
  for (const OpenReservation& left : *open) {
    const Serial serial{left.ser0, left.ser1};
    if (line.held == serial) continue;
    if (const int slot = store::PositionOf(kbrn.Workfile, serial.ser0, serial.ser1); slot != 0) {
      Settlement programmed{Settlement::Kind::Programmed, serial, {}};
      programmed.facts.config = card::FormatWordText(kbrn.Workfile.Slot(slot)[card::word::Config]);
      Settle(kbrn, std::move(programmed));
      continue;
    }
    const auto last = line.registry->LastProgramResult(serial.ser0, serial.ser1);
    if (!line.registry->Connected()) return;
    // Never sent to a card: the serial is free again.
    if (!last) {
      Settle(kbrn, {Settlement::Kind::Release, serial, {}});
      continue;
    }
    // Sent, and no outcome known ("started", "interrupted"): the card may hold it. It
    // stays reserved, with its station and time, for someone to look at, and this
    // station never programs it again by itself.
    programmer::NoteMayHold(kbrn, serial.ser0, serial.ser1);
  }
}

// The registry answers again: what waited is sent, and the standing message goes.
void BackOnline(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (const auto last = line.registry->LastAttemptNumber()) line.registryLast = *last;
  if (!Flush(kbrn)) return;
  if (!line.leftSettled && line.registry->Connected()) {
    line.leftSettled = true;
    SettleLeftReservations(kbrn);
  }
  if (line.advanceFrom && line.registry->Connected()) {
    const std::uint16_t from = *line.advanceFrom;
    line.advanceFrom.reset();
    if (card::ReadWordField(kbrn.Ens0) == from) (void)MoveSer0ByRegistry(kbrn, from);
  }
  if (line.registry->Connected()) {
    std::vector<std::string> shown;
    shown.reserve(texts::kLanguageCount);
    for (int language = 0; language < static_cast<int>(texts::kLanguageCount); ++language)
      shown.push_back(
          texts::LineTextIn(texts::LineText::NoRegistry, static_cast<texts::Language>(language)));
    texts::WithdrawMessages(kbrn, shown);
  }
}

// The journal line of a PROGRAM refused before anything was sent.
void JournalRefusal(app::TKbrn& kbrn, Serial serial, std::string result) {
  store::JournalEntry entry;
  entry.action = programmer::JournalActionName(programmer::StationAction::Program);
  entry.result = std::move(result);
  entry.ser0 = card::FormatWordText(serial.ser0);
  entry.ser1 = card::FormatWordText(serial.ser1);
  entry.config = card::FormatWordText(card::ReadWordField(kbrn.Encw));
  entry.workfile = kbrn.Workfile.OpenName.value_or("");
  entry.port = kbrn.Cpsp.Text();
  programmer::WriteStationJournal(kbrn, std::move(entry));
}

// This station now holds `serial`; an unused reservation it held before is given back.
void Hold(app::TKbrn& kbrn, Serial serial) {
  LineState& line = kbrn.Line;
  if (line.held && *line.held != serial) Settle(kbrn, {Settlement::Kind::Release, *line.held, {}});
  line.held = serial;
}

}  // namespace

void StartLine(app::TKbrn& kbrn) {
  const app::StationOptions& options = kbrn.Station.options;
  if (options.registry.empty()) return;
  LineState& line = kbrn.Line;
  const std::string station = options.stationName.empty() ? ComputerName() : options.stationName;
  const line::RegistryMaker& make = kbrn.GetHost().makeRegistry;
  line.registry = make ? make(options.registry, station)
                       : std::make_unique<SerialRegistry>(options.registry, station);
  line.outbox.Load(kbrn.GetHost().workDir);
  const texts::Language language = texts::CurrentLanguage(kbrn);
  if (!line.outbox.Problem().empty())
    texts::RaiseNotice(kbrn, texts::LineTextIn(texts::LineText::NoRegistry, language),
                       line.outbox.Problem());
  if (!line.registry->Connect()) {
    line.retryAtMs = Now(kbrn) + kRegistryRetryMs;
    texts::RaiseNotice(
        kbrn, texts::LineTextIn(texts::LineText::NoRegistry, language),
        texts::LineTextIn(texts::LineText::NoRegistryDetail, language, line.registry->Reason()));
    return;
  }
  BackOnline(kbrn);
}

bool RefuseUnreserved(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (!line.On() || !InManualEntry(kbrn)) return false;
  const Serial serial = EntrySerial(kbrn);
  if (line.held == serial) return false;
  const Reservation answer = line.registry->Reserve(serial.ser0, serial.ser1);
  const texts::Language language = texts::CurrentLanguage(kbrn);
  switch (answer.outcome) {
    case Reservation::Outcome::Reserved: Hold(kbrn, serial); return false;
    case Reservation::Outcome::Away:
      ShowAway(kbrn);
      JournalRefusal(kbrn, serial,
                     texts::LineTextIn(texts::LineText::NoRegistry, texts::Language::English));
      break;
    case Reservation::Outcome::HeldElsewhere:
      texts::ShowProblem(
          kbrn, texts::LineTextIn(texts::LineText::ReservedElsewhere, language, answer.station),
          texts::LineTextIn(texts::LineText::ReservedDetail, language, SerialText(serial),
                            answer.station, answer.since));
      JournalRefusal(kbrn, serial, "RESERVED BY " + answer.station);
      break;
    case Reservation::Outcome::Recorded:
      texts::ShowProblem(kbrn,
                         std::string(texts::NoticeText(texts::Notice::SerialRecorded, language)),
                         texts::LineTextIn(texts::LineText::RecordedDetail, language,
                                           SerialText(serial), answer.station));
      JournalRefusal(
          kbrn, serial,
          std::string(texts::NoticeText(texts::Notice::SerialRecorded, texts::Language::English)));
      break;
  }
  kbrn.Run.PendingRequest = programmer::Request::None;
  return true;
}

void SettleReservation(app::TKbrn& kbrn, const programmer::PendingAction& pending,
                       programmer::ActionOutcome& outcome) {
  const programmer::ActionEnd end = outcome.end;
  LineState& line = kbrn.Line;
  if (!line.On() || pending.action != programmer::StationAction::Program || !pending.sent) return;
  const Serial serial{card::ParseWordText(pending.entry.ser0),
                      card::ParseWordText(pending.entry.ser1)};
  if (line.held != serial) return;  // not a serial this station reserved (Input from File)
  line.held.reset();
  // The card was sent its data and nobody knows what it holds: the reservation stays,
  // for someone to look at, as after a kill.
  if (end != programmer::ActionEnd::Ok && programmer::OutcomeUnknown(outcome)) {
    outcome.serialFate = "serial kept reserved";
    return;
  }
  if (end == programmer::ActionEnd::Ok) {
    const store::JournalEntry& e = pending.entry;
    return Settle(kbrn, {Settlement::Kind::Programmed,
                         serial,
                         {e.config, e.key1Method, e.key2Method, e.key1Check, e.key2Check}});
  }
  const bool discard = kbrn.Station.options.discardFailedSerial;
  outcome.serialFate = discard ? "serial discarded" : "serial reused";
  Settle(kbrn, {discard ? Settlement::Kind::Discard : Settlement::Kind::Release, serial, {}});
  // A discarded serial is never programmed: a batch goes on with the next one.
  if (discard && kbrn.Station.options.advanceSerial && InManualEntry(kbrn) &&
      card::ReadWordField(kbrn.Ens0) == serial.ser0)
    (void)MoveSer0ByRegistry(kbrn, serial.ser0);
}

void KeepReservedSerial(app::TKbrn& kbrn) {
  const LineState& line = kbrn.Line;
  if (!line.On() || !InManualEntry(kbrn) || !line.held) return;
  const Serial reserved = *line.held;
  if (EntrySerial(kbrn) == reserved) return;
  // Refusing here would leave the programmer waiting for a frame after its command
  // letter, and reserving the edited serial now would still need this as its fallback:
  // the card takes the serial PROGRAM reserved, and the fields show it again.
  card::WriteWordField(kbrn.Ens1, reserved.ser1);
  card::ShowSer0(kbrn, card::FormatWordText(reserved.ser0));
  kbrn.Beep();
}

RegistryAdvance MoveSer0ByRegistry(app::TKbrn& kbrn, std::uint16_t from) {
  LineState& line = kbrn.Line;
  if (!line.On()) return RegistryAdvance::NoRegistry;
  const std::uint16_t ser1 = card::ReadWordField(kbrn.Ens1);
  // What waits for the registry (the card just done: its outcome and journal lines) goes
  // in the same transaction as the reservation.
  const bool wasAway = line.Away();
  const std::size_t count = line.outbox.Waiting().size();
  const auto next = line.registry->SendAndReserveNext(
      line.unsettled, line.outbox.Waiting(), from, ser1, kbrn.CBsn.Checked(),
      [&kbrn, ser1](std::uint16_t ser0) {
        return store::HoldsCard(kbrn.Workfile, ser0, ser1) ||
               programmer::MayHoldSerial(kbrn, ser0, ser1);
      });
  if (line.registry->Connected()) Sent(kbrn, count);
  if (next) {
    line.advanceFrom.reset();
    Hold(kbrn, {*next, ser1});
    card::ShowSer0(kbrn, card::FormatWordText(*next));
    if (wasAway) BackOnline(kbrn);  // what else waited for the registry
    return RegistryAdvance::Moved;
  }
  if (line.registry->Connected()) {
    texts::ShowNotice(kbrn, texts::Notice::NoSerialAbove);
    return RegistryAdvance::NoneAbove;
  }
  line.advanceFrom = from;  // taken up when the registry is back
  ShowAway(kbrn);
  return RegistryAdvance::Away;
}

namespace {

// advance_serial's step at the first card: the registry moves SER_0 on, whatever comes of
// it (the panel says what did).
bool MoveOnFrom(app::TKbrn& kbrn, std::uint16_t from) {
  (void)MoveSer0ByRegistry(kbrn, from);
  return true;
}

}  // namespace

bool ResumeByRegistry(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (!line.On()) return false;
  const Serial serial = EntrySerial(kbrn);
  const auto last = store::LastRecordedSer0(kbrn.Workfile, serial.ser1);
  if (last && *last >= serial.ser0) return MoveOnFrom(kbrn, *last);
  if (store::HoldsCard(kbrn.Workfile, serial.ser0, serial.ser1) ||
      programmer::MayHoldSerial(kbrn, serial.ser0, serial.ser1))
    return MoveOnFrom(kbrn, serial.ser0);
  if (line.held == serial) return true;
  const Reservation answer = line.registry->Reserve(serial.ser0, serial.ser1);
  switch (answer.outcome) {
    case Reservation::Outcome::Reserved: Hold(kbrn, serial); break;
    case Reservation::Outcome::HeldElsewhere:
    case Reservation::Outcome::Recorded: return MoveOnFrom(kbrn, serial.ser0);
    case Reservation::Outcome::Away: ShowAway(kbrn); break;
  }
  return true;
}

namespace {

// Sends what waits, unless the registry is away and not due to be tried yet; once it
// answers again, what waited for it is taken up.
void SendWaiting(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (line.Away() && Now(kbrn) < line.retryAtMs) return;
  const bool wasAway = line.Away();
  if (Flush(kbrn) && wasAway) BackOnline(kbrn);
}

}  // namespace

void RecordAttempt(app::TKbrn& kbrn, const store::JournalEntry& entry) {
  LineState& line = kbrn.Line;
  if (!line.On()) return;
  if (const store::WriteResult written = line.outbox.Add(entry, line.registryLast, kbrn.WriteHook);
      !written.Ok())
    texts::AddToPanelDetail(kbrn, written.error);
  // A card's "started" line goes with its outcome: one commit for the card instead of two.
  // The journal on the disk holds it meanwhile, and the outbox if the program dies.
  if (entry.result == store::kResultStarted || line.holdSends) return;
  SendWaiting(kbrn);
}

void HoldRegistrySends(app::TKbrn& kbrn) { kbrn.Line.holdSends = kbrn.Line.On(); }

void ReleaseRegistrySends(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (!line.holdSends) return;
  line.holdSends = false;
  SendWaiting(kbrn);
}

void LeaveLine(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (!line.On() || !line.held) return;
  // The serial reserved for the next card goes back: no card was sent it.
  Settle(kbrn, {Settlement::Kind::Release, *line.held, {}});
  line.held.reset();
}

void LineIdle(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (!line.On() || Now(kbrn) < line.retryAtMs) return;
  if (!line.Away() && line.unsettled.empty() && line.outbox.Waiting().empty() && !line.advanceFrom)
    return;
  if (!line.registry->Connect()) {
    line.retryAtMs = Now(kbrn) + kRegistryRetryMs;
    return;
  }
  BackOnline(kbrn);
}

}  // namespace kb::programmer
