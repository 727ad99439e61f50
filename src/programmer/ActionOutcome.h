#pragma once
// How a card action or key store ended, and what the read-back after it found. They
// stay values of their own through the run, the session counters and the batch rules;
// only the journal line turns them into its words ("ok", "mismatch", "45 SERIAL
// COMMUNICATION ERROR").

#include <string>
#include <utility>

#include "texts/Notices.h"
#include "texts/RunStatusTexts.h"

namespace kb::programmer {

enum class StationAction { Program, Modify, Delete, StoreKeys };

// How an action ended: done (the programmer said so), failed (with its code and text),
// abandoned (the run left it: a port change, a restart, a leave), or refused before
// anything was sent (a PROGRAM of a serial number the workfile holds).
enum class ActionEnd { Ok, Failed, Abandoned, Refused };

// What the card cycle's read-back after a program or modify found: nothing read back
// (a failure, a delete, a key store, a card taken out first), or the card as sent, or not.
enum class Verify { None, Match, Mismatch };

struct ActionOutcome {
  // An end that needs no words of its own (ok, abandoned) is the whole outcome, so it
  // converts: EndStationAction(kbrn, ActionEnd::Ok).
  ActionOutcome(ActionEnd ending = ActionEnd::Ok) : end(ending) {}
  ActionOutcome(ActionEnd ending, std::string failureCode, std::string failureText)
      : end(ending), code(std::move(failureCode)), text(std::move(failureText)) {}

  ActionEnd end;
  // Failed: the code ("12", "45", "133", "I") and the English text that follow each
  // other in the journal. Refused: the English text alone.
  std::string code;
  std::string text;
  // What became of a serial reserved in the line's registry ("serial reused"), said
  // after the result; empty without a registry.
  std::string serialFate;

  friend bool operator==(const ActionOutcome&, const ActionOutcome&) = default;
};

// Failed with a run status: its number and text ("12 CARD PROGRAM ERROR").
[[nodiscard]] ActionOutcome FailedWith(texts::RunStatus status);
// Failed with a code of its own and a run status's text: a run error code or the
// card's error number ("45 SERIAL COMMUNICATION ERROR", "133 CARD PROGRAM ERROR").
[[nodiscard]] ActionOutcome FailedWith(int code, texts::RunStatus status);
// The programmer's data integrity reply ("I Data integrity error, contact ZORVAN").
[[nodiscard]] ActionOutcome FailedIntegrity();
// Refused, with the English text of the notice that said why ("SERIAL ALREADY RECORDED").
[[nodiscard]] ActionOutcome RefusedWith(texts::Notice notice);

// Whether a card that was sent its data may hold it although the action did not end
// done: the programmer did not answer (or garbled its answer), a port call failed, or
// the run left the action. Its own refusals ('E', 'T', 'I', a card error number) mean
// the card was not written.
[[nodiscard]] bool OutcomeUnknown(const ActionOutcome& outcome);

// The journal's result column: "ok", "abandoned", "45 SERIAL COMMUNICATION ERROR", or
// the refusal's text; with a serial's fate after it ("...; serial reused").
[[nodiscard]] std::string JournalResultText(const ActionOutcome& outcome);

// The journal's verify column: "", "match", "mismatch".
[[nodiscard]] constexpr const char* JournalVerifyName(Verify verify) {
  switch (verify) {
    case Verify::None: return "";
    case Verify::Match: return "match";
    case Verify::Mismatch: return "mismatch";
  }
  return "";
}

// "program", "modify", "delete", "store keys".
[[nodiscard]] constexpr const char* JournalActionName(StationAction action) {
  switch (action) {
    case StationAction::Program: return "program";
    case StationAction::Modify: return "modify";
    case StationAction::Delete: return "delete";
    case StationAction::StoreKeys: return "store keys";
  }
  return "";
}

// Whether the action changes a card (and so counts in the session counters).
[[nodiscard]] constexpr bool IsCardAction(StationAction action) {
  return action != StationAction::StoreKeys;
}

}  // namespace kb::programmer
