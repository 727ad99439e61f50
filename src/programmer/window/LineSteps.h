#pragma once
// A station on a line: its steps with the serial registry that the line shares
// ([line] registry in Keyburn.ini). Without a registry each step does nothing and
// returns false, and the station works alone as it always did.
//
// With a registry, in Manual Entry, no card is programmed with a serial number the
// station has not reserved: PROGRAM reserves it first (or finds it reserved by this
// station already), and a serial number held by another station, programmed or
// discarded is refused before anything is sent. With advance_serial the next serial
// number is reserved in the registry (the next free one above), so stations started
// from the same serial number never program the same one. The outcome of each program
// marks its serial programmed, or gives it back or discards it ([line] failed_serial).
// Every journal line goes to the registry too, through the station's outbox, so that
// lines made while the registry is away reach it when it is back.
//
// The registry may be away: PROGRAM is then refused with a standing message, and
// everything else goes on; the station tries the registry again every few seconds
// from the idle loop. No call to the registry ever makes the window wait: each goes to
// the registry's thread, and its answer is taken on a later tick (RegistryCalls.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Host.h"
#include "line/RegistryLink.h"
#include "programmer/PendingAction.h"
#include "store/Journal.h"

namespace kb::app {
class TKbrn;
}

namespace kb::programmer {

// Start-up, after the workfile has been opened: makes the registry, reads the outbox,
// connects, sends what is waiting and settles this station's reservations left from a
// program that ended between a reservation and its result (a card in the workfile is
// programmed; one that was never sent is given back; one sent without an outcome stays
// reserved, for all to see). A registry away is said at start.
void StartLine(app::TKbrn& kbrn);

// The idle tick takes PROGRAM: in Manual Entry, the serial number in the entry fields
// is reserved. When it cannot be (held elsewhere, recorded, registry away) the request
// is dropped, the panel says why, a journal line is written, and the result is true.
// While the answer is awaited the request stays and the result is true as well.
[[nodiscard]] bool RefuseUnreserved(app::TKbrn& kbrn);

// A program's outcome is known, before its journal line is written: its reserved serial
// is marked programmed (done), or given back or discarded (failed, abandoned), which the
// outcome's serialFate then says.
void SettleReservation(app::TKbrn& kbrn, const PendingAction& pending,
                       programmer::ActionOutcome& outcome);

// The frame of a PROGRAM is about to take its words from the entry fields (after the
// command letter went out, so the frame can no longer be held back): with a registry, the
// serial it sends is the one the idle tick reserved. SER_0 or SER_1 edited since then
// get the reserved serial back, with a beep, before the frame is built.
void KeepReservedSerial(app::TKbrn& kbrn);

// What the registry made of advance_serial's step.
enum class RegistryAdvance {
  Moved,      // the next free serial number is reserved and shown
  NoneAbove,  // none is left below FFFF: SER_0 stays, the panel says so
  Away,       // the registry is away: SER_0 stays until it is back, the panel says so
};
using AdvanceDone = std::function<void(app::TKbrn&, RegistryAdvance)>;

// advance_serial moves SER_0 on from `from`: with a registry the next free serial number
// above it is reserved and shown, and `done` runs with what came of it when the answer is
// there (on a later tick, or at once). False without a registry: the station moves SER_0
// itself, and `done` never runs.
[[nodiscard]] bool MoveSer0ByRegistry(app::TKbrn& kbrn, std::uint16_t from,
                                      const AdvanceDone& done = {});

// A reservation is awaited from the registry: PROGRAM and programming on insertion wait
// for its answer (at most the registry's deadline).
[[nodiscard]] bool WaitsForRegistry(const app::TKbrn& kbrn);

// The link to the registry a station uses: the host's, or a thread of its own over the
// ODBC registry (an in-process registry of a test answers on the window's thread).
[[nodiscard]] std::unique_ptr<line::RegistryLink> MakeRegistryLink(const app::Host& host,
                                                                   const std::string& connection,
                                                                   const std::string& station,
                                                                   const std::string& stationId);

// advance_serial at the first card or another workfile: with a registry, SER_0 stays
// where it is when this station can reserve it, else moves to the next free one above.
// True when the registry took the step.
[[nodiscard]] bool ResumeByRegistry(app::TKbrn& kbrn);

// A journal line is made: it goes into the outbox before the journal has it, and to the
// registry once the journal does (now, or from the outbox later). A program killed
// between outbox and journal finds the line in the outbox and gives it to the journal at
// its next start.
void QueueAttempt(app::TKbrn& kbrn, const store::JournalEntry& entry);
void SendAttempt(app::TKbrn& kbrn, const store::JournalEntry& entry);

// An action's end is written between these two: what it tells the registry (its serial's
// fate, its journal line, with advance_serial the next serial's reservation) is held back
// and goes at the release, in one transaction: one commit, one wait for the server's disk.
void HoldRegistrySends(app::TKbrn& kbrn);
void ReleaseRegistrySends(app::TKbrn& kbrn);

// The run closes to leave the program: the reservation held for the next card is given
// back (when the registry is away, the next start finds it and gives it back then), and
// nothing is reserved after it.
void LeaveLine(app::TKbrn& kbrn);

// The idle tick: a registry that was away is tried again every few seconds; once it is
// back, what waited is sent.
void LineIdle(app::TKbrn& kbrn);

}  // namespace kb::programmer
