#pragma once
// The message panel Pmsg: the notices, the program's own problem messages and the
// run status texts. The language is read from the language box at every call.

#include <string>
#include <vector>

#include "texts/Language.h"
#include "texts/Notices.h"
#include "texts/RunStatusTexts.h"

namespace kb::app {
class TKbrn;
}

namespace kb::texts {

// The language of the language box: 1 Hungarian, 2 German, anything else English.
[[nodiscard]] Language CurrentLanguage(const app::TKbrn& kbrn);

// Beeps, shows the notice's text in Pmsg and starts its countdown at 10 polls. The
// panel's hint holds the text too.
void ShowNotice(app::TKbrn& kbrn, Notice notice);

// Beeps and shows a message of the program's own (a file that could not be written, a
// card that cannot be recorded) for as long as a notice stands. `text` must fit the
// panel; `detail`, the whole story (file names, the system's reason), goes to the
// panel's hint, which keeps it after the panel has moved on, until the next message.
void ShowProblem(app::TKbrn& kbrn, std::string text, std::string detail = {});

// Shows a message the run writes as it stands, without a beep or a countdown: the run's
// error codes ("Init Error:   45"), a failing link call ("\"ReadFile\" Error"), "Restart
// program", the workfile access error. Any notice standing is over.
void ShowRunMessage(app::TKbrn& kbrn, std::string text);

// The panel shows three blanks: nothing, as the run says it.
void ClearPanel(app::TKbrn& kbrn);

// The whole story of what the panel shows, which its hint holds (the EXIT warnings quote
// it).
[[nodiscard]] const std::string& PanelDetail(const app::TKbrn& kbrn);

// Adds a line to the panel's hint, leaving the text as it is.
void AddToPanelDetail(app::TKbrn& kbrn, const std::string& line);

// Whether a notice is still standing (its countdown runs).
[[nodiscard]] bool NoticeStanding(const app::TKbrn& kbrn);

// Puts `detail`, the whole story of what the panel shows, into the panel's hint. It
// stays there through a change of language, and the EXIT warnings quote it.
void ShowPanelDetail(app::TKbrn& kbrn, std::string detail);

// Shows a problem as ShowProblem does. Before the run has read its first card its
// status texts follow one another quickly and would hide it at once, so it is also
// kept and shown again from the run's first blank status, after the ones raised
// before it.
void RaiseNotice(app::TKbrn& kbrn, std::string text, std::string detail);

// A file other than the workfile could not be written (the journal, a new empty
// workfile, the station options): a short text of the language in the panel, `detail`
// (the file and the system's reason) in its hint.
void ShowFileNotWritten(app::TKbrn& kbrn, std::string detail);

// The message that stands while a condition lasts that keeps cards or their records from
// being kept: cards only in memory, journal lines only in memory, a damaged or held
// workfile, a key table standing in for default keys that could not be loaded, and
// programming on insertion stopped until F8. Empty when none holds. The run's blank
// status texts show it instead of blanks, so it comes back whenever the panel would
// otherwise be empty.
[[nodiscard]] std::string StandingMessage(app::TKbrn& kbrn);

// Takes back messages about a condition that is over (what was said about a workfile
// once another one is open): when the panel shows one of `texts`, it shows what it
// shows with nothing to say (the standing message, or three blanks) and its hint goes
// back to the panel's own; kept notices (RaiseNotice) with one of `texts` are dropped.
void WithdrawMessages(app::TKbrn& kbrn, const std::vector<std::string>& texts);

// One unchanged idle poll: counts the notice down and, when it reaches 0, shows the
// next notice kept by RaiseNotice, else clears the panel (three blanks, or the
// standing message).
void NoticeTick(app::TKbrn& kbrn);

// Shows the run status text in Pmsg and cancels a pending notice countdown. The blank
// texts (Clear, CardInserted) show the next notice kept by RaiseNotice, else the
// standing message, when there is one.
void ShowRunStatus(app::TKbrn& kbrn, RunStatus status);

}  // namespace kb::texts
