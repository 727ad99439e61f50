#include "programmer/window/LineSteps.h"

#include <algorithm>

#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/WordText.h"
#include "card/window/Ser0Twin.h"
#include "card/window/WordField.h"
#include "line/SerialRegistry.h"
#include "programmer/window/Station.h"
#include "store/CsvField.h"
#include "store/JournalRecovery.h"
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
  std::vector<Serial> settled;
  for (const Settlement& settlement : line.unsettled) settled.push_back(settlement.serial);
  line.unsettled.clear();
  if (const store::WriteResult written = line.outbox.ForgetReserved(settled, kbrn.WriteHook);
      !written.Ok())
    texts::AddToPanelDetail(kbrn, written.error);
  if (count == 0) return;
  if (const store::WriteResult written = line.outbox.Sent(count, kbrn.WriteHook); !written.Ok())
    texts::AddToPanelDetail(kbrn, written.error);
}

// The attempts that may go to the registry now: those the outbox holds on the disk. An
// attempt's number counts as given once the registry has it, so it goes only after the
// file that says so (tried again first); a program started again never numbers anew
// over it.
const std::vector<line::Attempt>& Sendable(app::TKbrn& kbrn) {
  static const std::vector<line::Attempt> kNone;
  line::Outbox& outbox = kbrn.Line.outbox;
  return outbox.Persisted() || outbox.Retry(kbrn.WriteHook).Ok() ? outbox.Waiting() : kNone;
}

// Sends the outcomes and attempts that wait, in one transaction; false when the registry
// is away (they wait for the next try).
bool Flush(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  const std::vector<line::Attempt>& attempts = Sendable(kbrn);
  const std::size_t count = attempts.size();
  if (count == 0 && line.unsettled.empty()) return true;
  if (!line.registry->Send(line.unsettled, attempts)) {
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
// from the workfile and the attempts the station recorded. False when the registry went
// away before all were looked at.
bool SettleLeftReservations(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  const auto open = line.registry->OpenReservations(false);
  if (!open) return false;
  // Notes of reservations the registry no longer holds open (settled before a kill let
  // the note go) are dropped.
  std::vector<Serial> settled;
  for (const Serial& noted : line.outbox.Reserved())
    if (std::none_of(open->begin(), open->end(), [&noted](const OpenReservation& left) {
          return left.ser0 == noted.ser0 && left.ser1 == noted.ser1;
        }))
      settled.push_back(noted);
  (void)line.outbox.ForgetReserved(settled, kbrn.WriteHook);
  for (const OpenReservation& left : *open) {
    const Serial serial{left.ser0, left.ser1};
    if (line.held == serial) continue;
    const auto& ours = line.outbox.Reserved();
    // Not made from this folder: another process under this station's name holds it, or
    // made it and died with the card's journal out of sight. Its card may hold the
    // serial; it is left as it is.
    if (std::find(ours.begin(), ours.end(), serial) == ours.end()) {
      programmer::NoteMayHold(kbrn, serial.ser0, serial.ser1);
      continue;
    }
    if (const int slot = store::PositionOf(kbrn.Workfile, serial.ser0, serial.ser1); slot != 0) {
      Settlement programmed{Settlement::Kind::Programmed, serial, {}};
      programmed.facts.config = card::FormatWordText(kbrn.Workfile.Slot(slot)[card::word::Config]);
      Settle(kbrn, std::move(programmed));
      continue;
    }
    // Sent to a card, as this folder's journal knows (its lines may not all have reached
    // the registry yet), or as the registry knows.
    const auto sent = programmer::MayHoldSerial(kbrn, serial.ser0, serial.ser1)
                          ? std::optional<bool>(true)
                          : line.registry->SentToCard(serial.ser0, serial.ser1);
    if (!sent) return false;  // away: settled when it is back
    // Never sent to a card: the serial is free again.
    if (!*sent) {
      Settle(kbrn, {Settlement::Kind::Release, serial, {}});
      continue;
    }
    // Sent, and no outcome known ("started", "interrupted"): the card may hold it. It
    // stays reserved, with its station and time, for someone to look at, and this
    // station never programs it again by itself.
    programmer::NoteMayHold(kbrn, serial.ser0, serial.ser1);
    (void)line.outbox.ForgetReserved({serial}, kbrn.WriteHook);
  }
  return true;
}

// The registry answers again: what waited is sent, and the standing message goes.
void BackOnline(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (const auto last = line.registry->LastAttemptNumber()) line.registryLast = *last;
  if (!Flush(kbrn)) return;
  if (!line.leftSettled && line.registry->Connected()) {
    line.leftSettled = SettleLeftReservations(kbrn);
    // A serial the settling found a card may hold is not the batch's next one.
    const Serial shown = EntrySerial(kbrn);
    if (line.leftSettled && kbrn.Run.FirstCard && kbrn.Station.options.advanceSerial &&
        InManualEntry(kbrn) && programmer::MayHoldSerial(kbrn, shown.ser0, shown.ser1))
      (void)MoveSer0ByRegistry(kbrn, shown.ser0);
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

// The journal line of a PROGRAM (or MODIFY) refused before anything was sent.
void JournalRefusal(app::TKbrn& kbrn, Serial serial, std::string result, bool modify = false) {
  store::JournalEntry entry;
  entry.action = programmer::JournalActionName(modify ? programmer::StationAction::Modify
                                                      : programmer::StationAction::Program);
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
  // A give-back of this serial that the registry has not had yet is void: the registry
  // still holds it for this station, which takes it up again.
  std::erase_if(line.unsettled, [serial](const Settlement& waiting) {
    return waiting.serial == serial && waiting.kind == Settlement::Kind::Release;
  });
  line.held = serial;
  if (const store::WriteResult written = line.outbox.NoteReserved(serial, kbrn.WriteHook);
      !written.Ok())
    texts::AddToPanelDetail(kbrn, written.error);
}

// A line goes to the outbox first, then to the journal: a program killed between the two
// left it in the outbox alone, or cut short in the journal. It is the outbox's last, and
// the journal's last line is another: the journal gets it now, as it was made (a cut one
// is closed first, as every append closes it).
void CompleteJournal(app::TKbrn& kbrn) {
  const auto& waiting = kbrn.Line.outbox.Waiting();
  if (waiting.empty()) return;
  const line::Attempt& last = waiting.back();
  if (last.time.size() < 7) return;
  std::string text = store::FormatJournalLine(last.entry);
  text = store::CsvField(last.time) + text.substr(text.find(','));
  const std::string fileName = "Journal-" + last.time.substr(0, 7) + ".csv";
  // The same line may stand several times at the end (PROGRAM refused twice in one
  // second): the journal needs as many of them as the outbox holds at its end.
  std::size_t inOutbox = 0;
  for (auto it = waiting.rbegin();
       it != waiting.rend() && it->time == last.time &&
       store::FormatJournalLine(it->entry) == store::FormatJournalLine(last.entry);
       ++it)
    ++inOutbox;
  const std::size_t inJournal =
      store::TrailingJournalLines(kbrn.GetHost().workDir, fileName, text, inOutbox);
  // One there with only its line end missing is closed by the append (of nothing more).
  (void)store::AppendJournalLine(kbrn.GetHost().workDir, fileName, "", kbrn.WriteHook);
  for (std::size_t i = inJournal; i < inOutbox; ++i)
    (void)store::AppendJournalLine(kbrn.GetHost().workDir, fileName, text, kbrn.WriteHook);
}

}  // namespace

void StartLine(app::TKbrn& kbrn) {
  const app::StationOptions& options = kbrn.Station.options;
  if (options.registry.empty()) return;
  LineState& line = kbrn.Line;
  const std::string station = options.stationName.empty() ? ComputerName() : options.stationName;
  line.outbox.Load(kbrn.GetHost().workDir, kbrn.WriteHook);
  const line::RegistryMaker& make = kbrn.GetHost().makeRegistry;
  line.registry =
      make ? make(options.registry, station, line.outbox.Id())
           : std::make_unique<SerialRegistry>(options.registry, station, line.outbox.Id());
  if (options.journal) CompleteJournal(kbrn);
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

namespace {

// The registry's answer to a reservation, with what this station has settled and not
// yet sent: a serial it programmed or discarded while the registry was away is still
// its own reservation there, but no card may be given it again.
Reservation ReserveAsSettledHere(app::TKbrn& kbrn, const Serial& serial) {
  const LineState& line = kbrn.Line;
  Reservation answer = line.registry->Reserve(serial.ser0, serial.ser1);
  if (answer.outcome != Reservation::Outcome::Reserved) return answer;
  for (const Settlement& settlement : line.unsettled) {
    if (settlement.serial == serial && settlement.kind != Settlement::Kind::Release)
      return {Reservation::Outcome::Recorded, line.registry->Station(), answer.since};
  }
  return answer;
}

}  // namespace

bool RefuseUnreserved(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (!line.On()) return false;
  const bool modify = kbrn.Run.PendingRequest == programmer::Request::Modify;
  const Serial serial = EntrySerial(kbrn);
  if (modify) {
    // A modify that keeps the card's serial number (as the CURRENT DATA column shows the
    // card read from the slot) changes nothing the line keeps. A blank card (0000 0000)
    // carries no serial to keep.
    const Serial card{card::ReadWordField(kbrn.Eos0), card::ReadWordField(kbrn.Eos1)};
    const bool keeps = card == serial && (card.ser0 != 0 || card.ser1 != 0);
    if (kbrn.RGem.ItemIndex() != app::kModeModifyCard || keeps) return false;
  } else if (!InManualEntry(kbrn)) {
    return false;
  }
  const texts::Language language = texts::CurrentLanguage(kbrn);
  // The card of an action whose outcome nobody knows may hold this serial.
  if (programmer::MayHoldSerial(kbrn, serial.ser0, serial.ser1)) {
    texts::ShowProblem(
        kbrn, std::string(texts::NoticeText(texts::Notice::SerialRecorded, language)),
        texts::LineTextIn(texts::LineText::MayHoldDetail, language, SerialText(serial)));
    JournalRefusal(
        kbrn, serial,
        std::string(texts::NoticeText(texts::Notice::SerialRecorded, texts::Language::English)),
        modify);
    kbrn.Run.PendingRequest = programmer::Request::None;
    return true;
  }
  if (line.held == serial) return false;
  const Reservation answer = ReserveAsSettledHere(kbrn, serial);
  switch (answer.outcome) {
    case Reservation::Outcome::Reserved: Hold(kbrn, serial); return false;
    case Reservation::Outcome::Away:
      ShowAway(kbrn);
      JournalRefusal(kbrn, serial,
                     texts::LineTextIn(texts::LineText::NoRegistry, texts::Language::English),
                     modify);
      break;
    case Reservation::Outcome::HeldElsewhere:
      texts::ShowProblem(
          kbrn, texts::LineTextIn(texts::LineText::ReservedElsewhere, language, answer.station),
          texts::LineTextIn(texts::LineText::ReservedDetail, language, SerialText(serial),
                            answer.station, answer.since));
      JournalRefusal(kbrn, serial, "RESERVED BY " + answer.station, modify);
      break;
    case Reservation::Outcome::Recorded:
      texts::ShowProblem(kbrn,
                         std::string(texts::NoticeText(texts::Notice::SerialRecorded, language)),
                         texts::LineTextIn(texts::LineText::RecordedDetail, language,
                                           SerialText(serial), answer.station));
      JournalRefusal(
          kbrn, serial,
          std::string(texts::NoticeText(texts::Notice::SerialRecorded, texts::Language::English)),
          modify);
      break;
  }
  kbrn.Run.PendingRequest = programmer::Request::None;
  return true;
}

void SettleReservation(app::TKbrn& kbrn, const programmer::PendingAction& pending,
                       programmer::ActionOutcome& outcome) {
  const programmer::ActionEnd end = outcome.end;
  LineState& line = kbrn.Line;
  if (!line.On() || !pending.sent ||
      (pending.action != programmer::StationAction::Program &&
       pending.action != programmer::StationAction::Modify))
    return;
  const Serial serial{card::ParseWordText(pending.entry.ser0),
                      card::ParseWordText(pending.entry.ser1)};
  if (line.held != serial) return;  // not a serial this station reserved (Input from File)
  line.held.reset();
  // The card was sent its data and nobody knows what it holds: the reservation stays,
  // for someone to look at, as after a kill.
  if (end != programmer::ActionEnd::Ok && programmer::OutcomeUnknown(outcome)) {
    outcome.serialFate = "serial kept reserved";
    (void)line.outbox.ForgetReserved({serial}, kbrn.WriteHook);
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
  if (!line.On() || line.left) return RegistryAdvance::NoRegistry;
  const std::uint16_t ser1 = card::ReadWordField(kbrn.Ens1);
  // What waits for the registry (the card just done: its outcome and journal lines) goes
  // in the same transaction as the reservation.
  const bool wasAway = line.Away();
  const std::vector<line::Attempt>& attempts = Sendable(kbrn);
  const std::size_t count = attempts.size();
  const auto next = line.registry->SendAndReserveNext(
      line.unsettled, attempts, from, ser1, kbrn.CBsn.Checked(), [&kbrn, ser1](std::uint16_t ser0) {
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
  if (!line.On() || line.left) return false;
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

void QueueAttempt(app::TKbrn& kbrn, const store::JournalEntry& entry) {
  LineState& line = kbrn.Line;
  if (!line.On()) return;
  if (const store::WriteResult written = line.outbox.Add(entry, line.registryLast, kbrn.WriteHook);
      !written.Ok())
    texts::AddToPanelDetail(kbrn, written.error);
}

void SendAttempt(app::TKbrn& kbrn, const store::JournalEntry& entry) {
  LineState& line = kbrn.Line;
  if (!line.On()) return;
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
  if (!line.On()) return;
  line.left = true;
  // The serial reserved for the next card goes back: no card was sent it.
  if (line.held) {
    line.unsettled.push_back({Settlement::Kind::Release, *line.held, {}});
    line.held.reset();
  }
  // What waits goes now; what the registry cannot take stays in the outbox for the next
  // start (the outcomes follow again from the workfile and the attempts then).
  (void)line.outbox.Retry(kbrn.WriteHook);
  Flush(kbrn);
}

void LineIdle(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (!line.On() || Now(kbrn) < line.retryAtMs) return;
  // An outbox the disk refused is written again, as kept journal lines are.
  if (!line.outbox.Persisted() && !line.outbox.Retry(kbrn.WriteHook).Ok())
    line.retryAtMs = Now(kbrn) + kRegistryRetryMs;
  if (!line.Away() && line.unsettled.empty() && line.outbox.Waiting().empty() && !line.advanceFrom)
    return;
  if (!line.registry->Connect()) {
    line.retryAtMs = Now(kbrn) + kRegistryRetryMs;
    return;
  }
  BackOnline(kbrn);
}

}  // namespace kb::programmer
