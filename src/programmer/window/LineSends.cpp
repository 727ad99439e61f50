#include "programmer/window/LineSends.h"

#include <algorithm>
#include <memory>

#include "programmer/window/RegistryCalls.h"
#include "texts/window/MessagePanel.h"

namespace kb::programmer {

using line::LineState;
using line::Registry;
using line::Serial;
using line::Settlement;

namespace {

std::int64_t Now(app::TKbrn& kbrn) { return kbrn.GetClock().NowMs(); }

// Takes the first outcome of `list` that is `wanted` out of it; false when none is.
bool TakeOut(std::vector<Settlement>& list, const Settlement& wanted) {
  const auto at = std::find_if(list.begin(), list.end(), [&wanted](const Settlement& s) {
    return s.serial == wanted.serial && s.kind == wanted.kind;
  });
  if (at == list.end()) return false;
  list.erase(at);
  return true;
}

bool Contains(const std::vector<Serial>& serials, Serial serial) {
  return std::find(serials.begin(), serials.end(), serial) != serials.end();
}

// The attempts that may go to the registry now: those the outbox holds on the disk, at
// most one batch. An attempt's number counts as given once the registry has it, so it
// goes only after the file that says so (tried again first); a program started again
// never numbers anew over it. Those the file does hold go even while the rest cannot be
// written (a full disk, the file at its largest): sent, they make room.
std::vector<line::Attempt> Sendable(app::TKbrn& kbrn) {
  line::Outbox& outbox = kbrn.Line.outbox;
  if (!outbox.Persisted()) (void)outbox.Retry(kbrn.WriteHook);
  const auto& waiting = outbox.Waiting();
  std::size_t count = 0;
  while (count < waiting.size() && count < line::kSendBatch &&
         waiting[count].seq <= outbox.OnDiskThrough())
    ++count;
  return {waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(count)};
}

}  // namespace

// Takes what waits out of the station's lists for the next call, which carries it. The
// outcomes stay the station's (in `settling`) until the call's answer says where they
// went.
Parcel Pack(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  Parcel parcel{std::move(line.unsettled), Sendable(kbrn)};
  line.unsettled.clear();
  line.settling.insert(line.settling.end(), parcel.settlements.begin(), parcel.settlements.end());
  // Give-backs older than every call still awaited can undo nothing any more.
  const std::uint64_t oldest = line.calls.empty() ? line.lastCall + 1 : line.calls.front().number;
  std::erase_if(line.releasesPosted,
                [oldest](const auto& posted) { return posted.second < oldest; });
  for (const Settlement& settlement : parcel.settlements)
    if (settlement.kind == Settlement::Kind::Release)
      line.releasesPosted.emplace_back(settlement.serial, line.lastCall + 1);
  return parcel;
}

// Whether a give-back of `serial` went out after call `number` was posted: that call's
// reservation of it may have been undone since.
bool ReleasedSince(const LineState& line, Serial serial, std::uint64_t number) {
  return std::any_of(
      line.releasesPosted.begin(), line.releasesPosted.end(),
      [&](const auto& posted) { return posted.first == serial && posted.second > number; });
}

// The registry holds what a call carried: the outbox lets its attempts go.
void Delivered(app::TKbrn& kbrn, const Parcel& parcel) {
  LineState& line = kbrn.Line;
  std::vector<Serial> settled;
  for (const Settlement& settlement : parcel.settlements) {
    settled.push_back(settlement.serial);
    // A call given up that answered after all: the outcome it carried was put back to
    // wait, and must not go twice (a give-back sent again could undo a later reservation
    // of the same serial).
    if (!TakeOut(line.settling, settlement)) (void)TakeOut(line.unsettled, settlement);
    if (settlement.kind == Settlement::Kind::Release)
      std::erase(line.releasesInDoubt, settlement.serial);
  }
  if (const store::WriteResult written = line.outbox.ForgetReserved(settled, kbrn.WriteHook);
      !written.Ok())
    texts::AddToPanelDetail(kbrn, written.error);
  // Attempts the outbox no longer begins with went out before (a call that was given up
  // and answered late, its lines sent again since): nothing more to forget.
  const auto& waiting = line.outbox.Waiting();
  std::size_t count = 0;
  while (count < parcel.attempts.size() && count < waiting.size() &&
         waiting[count].seq == parcel.attempts[count].seq)
    ++count;
  if (count == 0) return;
  if (const store::WriteResult written = line.outbox.Sent(count, kbrn.WriteHook); !written.Ok())
    texts::AddToPanelDetail(kbrn, written.error);
}

// The registry did not take what a call carried (away, or no answer in time): its
// outcomes wait again, first. A give-back in a call given up may still arrive.
void Undelivered(app::TKbrn& kbrn, const Parcel& parcel, bool mayArrive) {
  LineState& line = kbrn.Line;
  std::vector<Settlement> again;
  for (const Settlement& settlement : parcel.settlements) {
    if (!TakeOut(line.settling, settlement)) continue;  // taken up again meanwhile (Hold)
    again.push_back(settlement);
    if (mayArrive && settlement.kind == Settlement::Kind::Release &&
        !Contains(line.releasesInDoubt, settlement.serial))
      line.releasesInDoubt.push_back(settlement.serial);
  }
  line.unsettled.insert(line.unsettled.begin(), again.begin(), again.end());
}

// Sends the outcomes and one batch of attempts that wait, in one transaction, unless a
// send is on its way already; a longer backlog follows batch by batch. Once nothing
// waits, the registry is caught up: what waited for that is taken up.
void Flush(app::TKbrn& kbrn) {
  LineState& line = kbrn.Line;
  if (line.sending) return;
  Parcel parcel = Pack(kbrn);
  if (parcel.settlements.empty() && parcel.attempts.empty()) return AfterOnline(kbrn);
  line.sending = true;
  auto shared = std::make_shared<Parcel>(std::move(parcel));
  AskRegistry<bool>(
      kbrn, false,
      [shared](Registry& registry) { return registry.Send(shared->settlements, shared->attempts); },
      [shared](app::TKbrn& k, const bool& sent) {
        k.Line.sending = false;
        if (!sent) return Undelivered(k, *shared, false);
        Delivered(k, *shared);
        Flush(k);
      },
      [shared](app::TKbrn& k) {
        k.Line.sending = false;
        Undelivered(k, *shared, true);
      },
      [shared](app::TKbrn& k, const bool& sent) {
        if (sent) Delivered(k, *shared);
      });
}

// An outcome for the registry: sent at once with what waits, or, while an action's end
// is written, with the rest of it.
void Settle(app::TKbrn& kbrn, Settlement settlement) {
  LineState& line = kbrn.Line;
  line.unsettled.push_back(std::move(settlement));
  if (!line.holdSends && !(line.Away() && Now(kbrn) < line.retryAtMs)) Flush(kbrn);
}

// This station now holds `serial`; an unused reservation it held before is given back.
void Hold(app::TKbrn& kbrn, Serial serial) {
  LineState& line = kbrn.Line;
  // A give-back of this serial that the registry has not had yet is void: the registry
  // still holds it for this station, which takes it up again. (First: the give-back of
  // the serial held before sends what waits.)
  std::erase_if(line.unsettled, [serial](const Settlement& waiting) {
    return waiting.serial == serial && waiting.kind == Settlement::Kind::Release;
  });
  if (line.held && *line.held != serial) Settle(kbrn, {Settlement::Kind::Release, *line.held, {}});
  line.held = serial;
  if (const store::WriteResult written = line.outbox.NoteReserved(serial, kbrn.WriteHook);
      !written.Ok())
    texts::AddToPanelDetail(kbrn, written.error);
}

// A reservation the registry made for this station that the station no longer wants (its
// answer came too late, or after the station left): given back.
void GiveBackUnwanted(app::TKbrn& kbrn, Serial serial) {
  if (kbrn.Line.held == serial) return;
  // Noted until the registry has the give-back: a program that ends first gives it back
  // at its next start.
  (void)kbrn.Line.outbox.NoteReserved(serial, kbrn.WriteHook);
  Settle(kbrn, {Settlement::Kind::Release, serial, {}});
}

}  // namespace kb::programmer
