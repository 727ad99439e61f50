#pragma once
// The message panel Pmsg: the notices, the program's own problem messages and the
// run status texts. The language is read from the language box at every call.

#include <string>

#include "texts/Language.h"
#include "texts/Notices.h"
#include "texts/RunStatusTexts.h"

namespace kb::app {
class TKbrn;
}

namespace kb::texts {

// The language of the language box: 1 Hungarian, 2 German, anything else English.
[[nodiscard]] Language CurrentLanguage(const app::TKbrn& kbrn);

// Beeps, shows the notice's text in Pmsg and starts its countdown at 10 polls.
void ShowNotice(app::TKbrn& kbrn, Notice notice);

// Beeps and shows a message of the program's own (a file that could not be
// written, a card that cannot be recorded) for as long as a notice stands.
void ShowProblem(app::TKbrn& kbrn, std::string text);

// One unchanged idle poll: counts the notice down and clears the panel (three
// blanks) when it reaches 0.
void NoticeTick(app::TKbrn& kbrn);

// Shows the run status text in Pmsg and cancels a pending notice countdown.
void ShowRunStatus(app::TKbrn& kbrn, RunStatus status);

}  // namespace kb::texts
