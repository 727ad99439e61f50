#pragma once
// The programming run: the state machine that owns all traffic with the
// programmer. Each tick of Tsht executes exactly one state (RunStep); the state
// does one small step (one write, one read, one check or one message) and chooses
// the next state and the delay before the next tick by setting Tsht's interval.
// Nothing here ever waits: reads return what has arrived, and the delays between
// ticks are the only waiting.
//
// States: 100..113 initialisation, 180/181 the initialisation halt, 200..250 the
// card cycle, 600..605 the idle loop, 300..321 program, 400..403 delete, 500..503
// modify, 700..710 key table store, 900/901 the closing step, 920..922 the
// run-error halt.

#include <optional>
#include <string>

#include "texts/RunStatusTexts.h"

namespace kb::app {
class TKbrn;
}

namespace kb::programmer {

// Executes the state named by the run state. A leave that waited for a card action
// (Run.ExitPending) goes ahead first, once the leave need wait no longer.
void RunStep(app::TKbrn& kbrn);

// Whether a leave must wait: a program, delete or modify is under way (the card may
// already be changed and its record not yet written), or a program or modify that the
// programmer reported done waits for the card cycle to read its card back.
[[nodiscard]] bool ExitMustWait(const app::TKbrn& kbrn);

// Whether the run is on its way to ending the program: a leave waits for a card action
// (Run.ExitPending), the key table store or the closing step runs, or the store's
// request waits in the card cycle or the idle loop for the idle tick that takes it.
// False when no leave was asked for, and when one was lost: a store request that a
// halt leaves unread or the card cycle has cleared, a store cut short by a failure.
[[nodiscard]] bool LeaveUnderWay(const app::TKbrn& kbrn);

// --- steps shared by the states ---
// Sets the delay before the next tick and moves to the next state.
void Advance(app::TKbrn& kbrn, int ms);
// Sets the delay before the next tick and moves to `state`.
void GoTo(app::TKbrn& kbrn, int state, int ms);
// Beep, "Init Error:" with the code, then the initialisation halt after 3 s.
void InitFailure(app::TKbrn& kbrn, int code);
// Beep and the initialisation halt with status 20 after 3 s; the failing link
// operation has already shown its own message.
void WindowsFailure(app::TKbrn& kbrn);
// Beep, close the port (RTS unchanged), "Program Run Error:" with the code, then
// the run-error halt after 3 s.
void RunFailure(app::TKbrn& kbrn, int code);
// The action failed with `status`: beep, the status text, and back to the card cycle
// after 2 s, unless another state is named.
void ActionFailure(app::TKbrn& kbrn, texts::RunStatus status, int nextState = 200, int ms = 2000);
// The programmer's data integrity reply to an action: it failed, and the notice says so.
void IntegrityReply(app::TKbrn& kbrn);

// --- pace ---
// At the fixed pace every step comes after its fixed delay. At the device's pace
// (Keyburn.ini pace=device) the run does the same steps with the same bytes and checks,
// only sooner where nothing needs the time: a wait for the programmer's answer polls for
// it, a step that waits for nothing but the run comes after a short step, and the slot is
// polled every 80 ms. The spacing between a command letter and its frame, and
// everything that waits for a person, keep their delays.
inline constexpr int kReplyPollMs = 20;   // how often an awaited answer is looked for
inline constexpr int kDeviceStepMs = 10;  // a step that waits for nothing
// After a slot poll's answer, to the next poll: a poll every 80 ms, so that a card taken
// out or put in is seen within 100 ms.
inline constexpr int kSlotPollRestMs = 50;
inline constexpr int kNoticePollMs = 500;  // the fixed pace's idle poll, which notices count

[[nodiscard]] bool PacedToDevice(const app::TKbrn& kbrn);
// The delay before a step that waits for nothing but the run itself: `ms` at the fixed
// pace, kDeviceStepMs at the device's.
[[nodiscard]] int StepDelay(const app::TKbrn& kbrn, int ms);
// The rest after a slot poll's answer before the next poll: `ms` at the fixed pace.
[[nodiscard]] int SlotPollRest(const app::TKbrn& kbrn, int ms);
// Moves to the next state, which reads the programmer's answer. At the fixed pace it
// reads once, `ms` from now. At the device's pace it reads what has come every
// kReplyPollMs and goes on as soon as the whole answer is there; `ms` from now it reads
// for the last time and goes on with what it has, as the fixed pace would.
void AwaitReply(app::TKbrn& kbrn, int ms);

// How a state fails when the programmer did not take or give all it should:
// InitFailure during initialisation, RunFailure after it.
using FailureStep = void (*)(app::TKbrn& kbrn, int code);

// --- the run's I/O steps ---
// Every write and read of the run goes through one of these, so each I/O outcome
// is handled in one place: a failing system call always ends in WindowsFailure.

// Sends bytes 1..n of the frame buffer. True when all of them were written; fewer
// take fail(shortCode).
[[nodiscard]] bool Send(app::TKbrn& kbrn, int n, int shortCode, FailureStep fail);
// Sends a command letter as Send does.
[[nodiscard]] bool SendCommandLetter(app::TKbrn& kbrn, char command, int shortCode,
                                     FailureStep fail);
// Sends a command letter and, when it was written whole, moves on after nextDelay.
void SendCommand(app::TKbrn& kbrn, char command, int shortCode, int nextDelay, FailureStep fail);
// Sends a command letter as SendCommand does; the next state reads its answer
// (AwaitReply with replyMs).
void AskFor(app::TKbrn& kbrn, char command, int shortCode, int replyMs, FailureStep fail);

// One read of up to n bytes into the frame buffer: the count that has arrived, or
// nothing when the call failed. In a state that awaits its answer at the device's pace,
// the bytes read add up from poll to poll, and while the answer is not whole before its
// deadline the result is nothing too: the tick comes back to the same state after a
// poll.
[[nodiscard]] std::optional<int> Receive(app::TKbrn& kbrn, int n);
// A reply that must be there whole: true when all n bytes have arrived; fewer take
// fail(shortCode).
[[nodiscard]] bool ReceiveWhole(app::TKbrn& kbrn, int n, int shortCode, FailureStep fail);

// Checks the modem-status lines. Idle gives true; otherwise the state's failure is
// taken (fail(activeCode) for an active input, WindowsFailure for a failing call)
// and the result is false.
[[nodiscard]] bool LinesIdle(app::TKbrn& kbrn, int activeCode, FailureStep fail);

// The number right-aligned in five characters, as the run's diagnostics show it.
[[nodiscard]] std::string RightAligned5(int number);

// The run's states by family, each executing `state` when it is one of theirs.
// They return false for a state they do not know.
bool RunInitialisationState(app::TKbrn& kbrn, int state);
bool RunHaltState(app::TKbrn& kbrn, int state);
bool RunCardCycleState(app::TKbrn& kbrn, int state);
bool RunCardActionState(app::TKbrn& kbrn, int state);
bool RunExitState(app::TKbrn& kbrn, int state);

}  // namespace kb::programmer
