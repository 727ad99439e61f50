#pragma once
// What the window's texts do to the window: the interface texts of the chosen
// language, the notices and the run status texts in the message panel Pmsg. The
// language is read from the language box at every call (1 Hungarian, 2 German,
// anything else English).

#include <string>

namespace kb::app {
class TKbrn;
}

namespace kb::texts {

// Sets the 51 captions, hints and radio items of the current language, in table
// order. Radio items change in place: the selection stays and nothing fires.
void ApplyInterfaceTexts(app::TKbrn& kbrn);

// Beeps, shows the notice's text in Pmsg and starts its countdown at 10 polls.
void ShowNotice(app::TKbrn& kbrn, char letter);

// Beeps and shows a message of the program's own (a file that could not be
// written, a card that cannot be recorded) for as long as a notice stands.
void ShowProblem(app::TKbrn& kbrn, std::string text);

// One unchanged idle poll: counts the notice down and clears the panel (three
// blanks) when it reaches 0.
void NoticeTick(app::TKbrn& kbrn);

// Shows run status text `number` in Pmsg and cancels a pending notice countdown.
void ShowRunStatus(app::TKbrn& kbrn, int number);

}  // namespace kb::texts
