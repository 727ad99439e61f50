#pragma once
// What a station sends its line's registry and how it learns where it went: the outcomes
// that wait (`LineState::unsettled`) and a batch of the outbox's attempts travel in one
// call (a Parcel); its answer lets the outbox forget them, or puts the outcomes back to
// wait. The reservation the station holds, and those it gives back, are kept here too.

#include <cstdint>
#include <vector>

#include "app/HcsMain.h"
#include "line/LineState.h"

namespace kb::programmer {

// What one send carries: the outcomes that waited and the first attempts of the outbox.
struct Parcel {
  std::vector<line::Settlement> settlements;
  std::vector<line::Attempt> attempts;
};

// Takes what waits out of the station's lists for the next call, which carries it.
[[nodiscard]] Parcel Pack(app::TKbrn& kbrn);
// The registry holds what a call carried: the outbox lets its attempts go.
void Delivered(app::TKbrn& kbrn, const Parcel& parcel);
// The registry did not take what a call carried: its outcomes wait again, first.
// `mayArrive`: the call was given up, so its give-backs may still reach the registry.
void Undelivered(app::TKbrn& kbrn, const Parcel& parcel, bool mayArrive);
// Whether a give-back of `serial` went out after call `number` was posted.
[[nodiscard]] bool ReleasedSince(const line::LineState& line, line::Serial serial,
                                 std::uint64_t number);

// Sends what waits (one batch), unless a send is on its way; a backlog follows batch by
// batch, and once nothing waits AfterOnline runs.
void Flush(app::TKbrn& kbrn);
// An outcome for the registry, sent with what waits (held back while an action's end is
// written).
void Settle(app::TKbrn& kbrn, line::Settlement settlement);
// This station now holds `serial`; an unused reservation it held before is given back.
void Hold(app::TKbrn& kbrn, line::Serial serial);
// A reservation made for this station that it no longer wants: given back.
void GiveBackUnwanted(app::TKbrn& kbrn, line::Serial serial);

// The registry is caught up (LineSteps.cpp): left reservations are settled, a waiting
// advance is taken, the standing message goes.
void AfterOnline(app::TKbrn& kbrn);

}  // namespace kb::programmer
