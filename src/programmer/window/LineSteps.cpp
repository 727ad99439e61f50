#include "programmer/window/LineSteps.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/WordText.h"
#include "card/window/Ser0Twin.h"
#include "card/window/WordField.h"
#include "line/SerialRegistry.h"
#include "programmer/window/LineSends.h"
#include "programmer/window/RegistryCalls.h"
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
using line::Registry;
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

bool Contains(const std::vector<Serial>& serials, Serial serial) {
  return std::find(serials.begin(), serials.end(), serial) != serials.end();
}

// The registry could not be asked: PROGRAM waits, the panel says so, and the station
// tries again a little later.
void ShowAway(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  line.retryAtMs = Now(kbrn) + kRegistryRetryMs;
  const texts::Language language = texts::CurrentLanguage(kbrn);
  texts::ShowProblem(kbrn, texts::LineTextIn(texts::LineText::NoRegistry, language),
                     texts::LineTextIn(texts::LineText::NoRegistryDetail, language, line.reason));
}

void SettleLeftReservations(app::TKbrn& kbrn);

// The registry answers again: the standing message goes.
void WithdrawAwayMessage(app::TKbrn& kbrn) {
  std::vector<std::string> shown;
  shown.reserve(texts::kLanguageCount);
  for (int language = 0; language < static_cast<int>(texts::kLanguageCount); ++language)
    shown.push_back(
        texts::LineTextIn(texts::LineText::NoRegistry, static_cast<texts::Language>(language)));
  texts::WithdrawMessages(kbrn, shown);
}

// What the settling of left reservations asks the registry: the reservations of this
// station without a result, and for each whether a card was sent it.
struct LeftReservations {
  std::optional<std::vector<OpenReservation>> open;
  std::map<std::pair<std::uint16_t, std::uint16_t>, std::optional<bool>> sent;
};

// A reservation of this station left without a result by a program that ended: settled
// from the workfile and the attempts the station recorded (all of them in the registry
// by now).
void SettleLeft(app::TKbrn& kbrn, const LeftReservations& asked) {
  LineState& line = kbrn.Line;
  if (!asked.open) return;  // away: settled when it is back
  const std::vector<OpenReservation>& open = *asked.open;
  // Notes of reservations the registry no longer holds open (settled before a kill let
  // the note go) are dropped.
  std::vector<Serial> settled;
  for (const Serial& noted : line.outbox.Reserved())
    if (std::none_of(open.begin(), open.end(), [&noted](const OpenReservation& left) {
          return left.ser0 == noted.ser0 && left.ser1 == noted.ser1;
        }))
      settled.push_back(noted);
  (void)line.outbox.ForgetReserved(settled, kbrn.WriteHook);
  for (const OpenReservation& left : open) {
    const Serial serial{left.ser0, left.ser1};
    if (line.held == serial) continue;
    // Not made from this folder: another process under this station's name holds it, or
    // made it and died with the card's journal out of sight. Its card may hold the
    // serial; it is left as it is.
    if (!Contains(line.outbox.Reserved(), serial)) {
      programmer::NoteMayHold(kbrn, serial.ser0, serial.ser1);
      continue;
    }
    if (const int slot = store::PositionOf(kbrn.Workfile, serial.ser0, serial.ser1); slot != 0) {
      Settlement programmed{Settlement::Kind::Programmed, serial, {}};
      programmed.facts.config = card::FormatWordText(kbrn.Workfile.Slot(slot)[card::word::Config]);
      Settle(kbrn, std::move(programmed));
      continue;
    }
    // Sent to a card, as this folder's journal knows, or as the registry knows.
    const auto fromRegistry = asked.sent.find({serial.ser0, serial.ser1});
    const std::optional<bool> sent = programmer::MayHoldSerial(kbrn, serial.ser0, serial.ser1)
                                         ? std::optional<bool>(true)
                                     : fromRegistry != asked.sent.end() ? fromRegistry->second
                                                                        : std::nullopt;
    if (!sent) return;  // away: settled when it is back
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
  line.leftSettled = true;
  // A serial the settling found a card may hold is not the batch's next one.
  const Serial shown = EntrySerial(kbrn);
  if (kbrn.Run.FirstCard && kbrn.Station.options.advanceSerial && InManualEntry(kbrn) &&
      programmer::MayHoldSerial(kbrn, shown.ser0, shown.ser1))
    (void)MoveSer0ByRegistry(kbrn, shown.ser0);
}

void SettleLeftReservations(app::TKbrn& kbrn) {
  if (kbrn.Line.settlingLeft) return;
  kbrn.Line.settlingLeft = true;
  AskRegistry<LeftReservations>(
      kbrn, true,
      [](Registry& registry) {
        LeftReservations asked;
        asked.open = registry.OpenReservations(false);
        if (asked.open)
          for (const OpenReservation& left : *asked.open)
            asked.sent[{left.ser0, left.ser1}] = registry.SentToCard(left.ser0, left.ser1);
        return asked;
      },
      [](app::TKbrn& k, const LeftReservations& asked) {
        k.Line.settlingLeft = false;
        SettleLeft(k, asked);
        if (k.Line.leftSettled) AfterOnline(k);
      },
      [](app::TKbrn& k) { k.Line.settlingLeft = false; });
}

}  // namespace

// The registry is caught up (nothing waits to be sent): reservations left from an
// earlier run are settled, advance_serial's step that waited is taken, and the standing
// message goes.
void AfterOnline(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (line.away || line.sending) return;
  if (!line.leftSettled) return SettleLeftReservations(kbrn);
  if (line.advanceFrom && !line.Reserving()) {
    const std::uint16_t from = *line.advanceFrom;
    line.advanceFrom.reset();
    if (card::ReadWordField(kbrn.Ens0) == from) (void)MoveSer0ByRegistry(kbrn, from);
  }
  WithdrawAwayMessage(kbrn);
}

namespace {

// Connects (or finds the registry answering again), learns the last attempt number it
// holds, and sends what waits. `atStart`: a registry away is said as a start-up notice.
void GoOnline(app::TKbrn& kbrn, bool atStart) {
  AskRegistry<std::optional<std::int64_t>>(
      kbrn, false,
      [](Registry& registry) -> std::optional<std::int64_t> {
        if (!registry.Connect()) return std::nullopt;
        return registry.LastAttemptNumber();
      },
      [atStart](app::TKbrn& k, const std::optional<std::int64_t>& last) {
        LineState& line = k.Line;
        if (!last) {
          if (!atStart) return;
          const texts::Language language = texts::CurrentLanguage(k);
          return texts::RaiseNotice(
              k, texts::LineTextIn(texts::LineText::NoRegistry, language),
              texts::LineTextIn(texts::LineText::NoRegistryDetail, language, line.reason));
        }
        line.registryLast = *last;
        Flush(k);
      },
      [atStart](app::TKbrn& k) {
        if (!atStart) return;
        const texts::Language language = texts::CurrentLanguage(k);
        texts::RaiseNotice(
            k, texts::LineTextIn(texts::LineText::NoRegistry, language),
            texts::LineTextIn(texts::LineText::NoRegistryDetail, language, k.Line.reason));
      });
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
  line.station = options.stationName.empty() ? ComputerName() : options.stationName;
  line.outbox.Load(kbrn.GetHost().workDir, kbrn.WriteHook);
  line.link = MakeRegistryLink(kbrn.GetHost(), options.registry, line.station, line.outbox.Id());
  if (options.journal) CompleteJournal(kbrn);
  const texts::Language language = texts::CurrentLanguage(kbrn);
  if (!line.outbox.Problem().empty())
    texts::RaiseNotice(kbrn, texts::LineTextIn(texts::LineText::NoRegistry, language),
                       line.outbox.Problem());
  GoOnline(kbrn, true);
}

std::unique_ptr<line::RegistryLink> MakeRegistryLink(const app::Host& host,
                                                     const std::string& connection,
                                                     const std::string& station,
                                                     const std::string& stationId) {
  if (host.makeLink) return host.makeLink(connection, station, stationId);
  // An in-process registry of a test never waits: it answers on the window's thread.
  if (host.makeRegistry)
    return std::make_unique<line::DirectLink>(host.makeRegistry(connection, station, stationId));
  return std::make_unique<line::ThreadedLink>([connection, station, stationId] {
    return std::make_unique<SerialRegistry>(connection, station, stationId);
  });
}

namespace {

// The registry's answer to a reservation, with what this station has settled and not
// yet sent: a serial it programmed or discarded while the registry was away is still
// its own reservation there, but no card may be given it again. A serial whose give-back
// may still reach the registry (its call was given up) cannot be taken up yet.
Reservation AsSettledHere(const LineState& line, Serial serial, Reservation answer) {
  if (answer.outcome != Reservation::Outcome::Reserved) return answer;
  if (Contains(line.releasesInDoubt, serial)) return {Reservation::Outcome::Away, {}, {}};
  for (const auto* list : {&line.unsettled, &line.settling})
    for (const Settlement& settlement : *list)
      if (settlement.serial == serial && settlement.kind != Settlement::Kind::Release)
        return {Reservation::Outcome::Recorded, line.station, answer.since};
  return answer;
}

// What a reservation refused means for the request that asked for it: the panel says
// why, a journal line is written, and the request is dropped.
void RefuseReservation(app::TKbrn& kbrn, Serial serial, const Reservation& answer, bool modify) {
  const texts::Language language = texts::CurrentLanguage(kbrn);
  switch (answer.outcome) {
    case Reservation::Outcome::Reserved: return;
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
}

// Asks the registry to reserve `serial` for this station. The folder notes it first, so
// that a reservation whose answer never comes is still known as this folder's at the
// next start. `reserved` runs with the answer, as this station's own knowledge amends it.
void Reserve(app::TKbrn& kbrn, Serial serial,
             const std::function<void(app::TKbrn&, const Reservation&)>& reserved) {
  // A note made for this call alone goes again when the registry says it reserved
  // nothing; one the folder kept before (a reservation left by an earlier run) stays.
  const bool noted = Contains(kbrn.Line.outbox.Reserved(), serial);
  if (!noted) (void)kbrn.Line.outbox.NoteReserved(serial, kbrn.WriteHook);
  const std::uint64_t number = kbrn.Line.lastCall + 1;
  AskRegistry<Reservation>(
      kbrn, true,
      [serial](Registry& registry) { return registry.Reserve(serial.ser0, serial.ser1); },
      [serial, reserved, noted, number](app::TKbrn& k, const Reservation& answer) {
        Reservation amended = AsSettledHere(k.Line, serial, answer);
        if (ReleasedSince(k.Line, serial, number)) amended = {Reservation::Outcome::Away, {}, {}};
        if (answer.outcome == Reservation::Outcome::Reserved) {
          if (amended.outcome == Reservation::Outcome::Reserved) Hold(k, serial);
        } else if (!noted && k.Line.held != serial) {
          (void)k.Line.outbox.ForgetReserved({serial}, k.WriteHook);
        }
        reserved(k, amended);
      },
      [reserved](app::TKbrn& k) {
        reserved(k, {Reservation::Outcome::Away, {}, {}});
      },
      [serial, number](app::TKbrn& k, const Reservation& answer) {
        if (answer.outcome == Reservation::Outcome::Reserved &&
            !Contains(k.Line.releasesInDoubt, serial) && !ReleasedSince(k.Line, serial, number))
          GiveBackUnwanted(k, serial);
      });
}

}  // namespace

bool WaitsForRegistry(const app::TKbrn& kbrn) { return kbrn.Line.On() && kbrn.Line.Reserving(); }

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
  // The request waits for the answer; the idle tick takes it up when the serial is held.
  Reserve(kbrn, serial, [serial, modify](app::TKbrn& k, const Reservation& answer) {
    if (k.Run.PendingRequest == programmer::Request::None) return;
    RefuseReservation(k, serial, answer, modify);
  });
  return line.held != serial || kbrn.Run.PendingRequest == programmer::Request::None;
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

bool MoveSer0ByRegistry(app::TKbrn& kbrn, std::uint16_t from, const AdvanceDone& done) {
  LineState& line = kbrn.Line;
  if (!line.On() || line.left) return false;
  const std::uint16_t ser1 = card::ReadWordField(kbrn.Ens1);
  // The values to pass by: the open workfile's cards and the serials a card may hold,
  // as they stand now (the registry's thread cannot look at the workfile).
  std::set<std::uint16_t> skip;
  for (int slot = 1; slot <= kbrn.Workfile.CardCount; ++slot)
    if (kbrn.Workfile.Slot(slot)[card::word::Ser1] == ser1)
      skip.insert(kbrn.Workfile.Slot(slot)[card::word::Ser0]);
  for (const auto& [ser0, mayHoldSer1] : kbrn.Station.mayHold)
    if (mayHoldSer1 == ser1) skip.insert(ser0);
  const bool withCheckDigit = kbrn.CBsn.Checked();
  // What waits for the registry (the card just done: its outcome and journal lines) goes
  // in the same transaction as the reservation.
  auto parcel = std::make_shared<Parcel>(line.sending ? Parcel{} : Pack(kbrn));
  const auto finish = [done](app::TKbrn& k, RegistryAdvance advance) {
    if (done) done(k, advance);
  };
  const std::uint64_t number = line.lastCall + 1;
  AskRegistry<std::optional<std::uint16_t>>(
      kbrn, true,
      [parcel, from, ser1, withCheckDigit, skip](Registry& registry) {
        return registry.SendAndReserveNext(
            parcel->settlements, parcel->attempts, from, ser1, withCheckDigit,
            [&skip](std::uint16_t ser0) { return skip.contains(ser0); });
      },
      [parcel, from, ser1, finish, number](app::TKbrn& k,
                                           const std::optional<std::uint16_t>& next) {
        LineState& state = k.Line;
        if (!state.away) {
          Delivered(k, *parcel);
        } else {
          Undelivered(k, *parcel, false);
        }
        // A reservation a give-back posted since may have undone is not taken up.
        if (next && ReleasedSince(state, {*next, ser1}, number)) {
          state.advanceFrom = from;
          return finish(k, RegistryAdvance::Away);
        }
        if (next && state.left) {
          GiveBackUnwanted(k, {*next, ser1});
          return finish(k, RegistryAdvance::Away);
        }
        if (next) {
          state.advanceFrom.reset();
          Hold(k, {*next, ser1});
          card::ShowSer0(k, card::FormatWordText(*next));
          finish(k, RegistryAdvance::Moved);
          return Flush(k);  // what else waited for the registry
        }
        if (!state.away) {
          texts::ShowNotice(k, texts::Notice::NoSerialAbove);
          return finish(k, RegistryAdvance::NoneAbove);
        }
        state.advanceFrom = from;  // taken up when the registry is back
        ShowAway(k);
        finish(k, RegistryAdvance::Away);
      },
      [parcel, from, finish](app::TKbrn& k) {
        Undelivered(k, *parcel, true);
        k.Line.advanceFrom = from;
        ShowAway(k);
        finish(k, RegistryAdvance::Away);
      },
      [parcel, ser1](app::TKbrn& k, const std::optional<std::uint16_t>& next) {
        if (!k.Line.away) Delivered(k, *parcel);
        if (next) GiveBackUnwanted(k, {*next, ser1});
      });
  return true;
}

bool ResumeByRegistry(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (!line.On() || line.left) return false;
  const Serial serial = EntrySerial(kbrn);
  const auto last = store::LastRecordedSer0(kbrn.Workfile, serial.ser1);
  if (last && *last >= serial.ser0) return MoveSer0ByRegistry(kbrn, *last);
  if (store::HoldsCard(kbrn.Workfile, serial.ser0, serial.ser1) ||
      programmer::MayHoldSerial(kbrn, serial.ser0, serial.ser1))
    return MoveSer0ByRegistry(kbrn, serial.ser0);
  if (line.held == serial) return true;
  Reserve(kbrn, serial, [serial](app::TKbrn& k, const Reservation& answer) {
    switch (answer.outcome) {
      case Reservation::Outcome::Reserved: break;
      case Reservation::Outcome::HeldElsewhere:
      case Reservation::Outcome::Recorded:
        if (EntrySerial(k) == serial) (void)MoveSer0ByRegistry(k, serial.ser0);
        break;
      case Reservation::Outcome::Away: ShowAway(k); break;
    }
  });
  return true;
}

void QueueAttempt(app::TKbrn& kbrn, const store::JournalEntry& entry) {
  LineState& line = kbrn.Line;
  if (!line.On()) return;
  if (const store::WriteResult written = line.outbox.Add(entry, line.registryLast, kbrn.WriteHook);
      !written.Ok())
    texts::AddToPanelDetail(kbrn, written.error);
}

namespace {

// Sends what waits, unless the registry is away and not due to be tried yet.
void SendWaiting(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (line.Away() && Now(kbrn) < line.retryAtMs) return;
  Flush(kbrn);
}

}  // namespace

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
  // What waits goes now, without waiting for it; what the registry does not take before
  // the program ends stays in the outbox for the next start (the outcomes follow again
  // from the workfile and the attempts then).
  (void)line.outbox.Retry(kbrn.WriteHook);
  Flush(kbrn);
}

void LineIdle(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (!line.On() || Now(kbrn) < line.retryAtMs) return;
  // An outbox the disk refused is written again, as kept journal lines are.
  if (!line.outbox.Persisted() && !line.outbox.Retry(kbrn.WriteHook).Ok())
    line.retryAtMs = Now(kbrn) + kRegistryRetryMs;
  if (!line.calls.empty()) return;  // an answer is awaited
  if (!line.Away() && line.unsettled.empty() && line.outbox.Waiting().empty() &&
      !line.advanceFrom && line.leftSettled)
    return;
  line.retryAtMs = Now(kbrn) + kRegistryRetryMs;
  GoOnline(kbrn, false);
}

}  // namespace kb::programmer
