#pragma once
// The PROGRAM and DELETE buttons as the run and the entry modes set them. The
// PROGRAM button's role is its Tag: 0 program, 1 modify, 2 restart.

namespace kb::app {
class TKbrn;
}

namespace kb::store {

inline constexpr int kRoleProgram = 0;
inline constexpr int kRoleModify = 1;
inline constexpr int kRoleRestart = 2;

// Disables PROGRAM and DELETE (the run has taken a request).
void ActionButtonsOff(app::TKbrn& kbrn);
// The caption of PROGRAM from its role: "&PROGRAM", "&MODIFY" or "&RESTART".
void ShowProgramCaption(app::TKbrn& kbrn);
// Enables PROGRAM and DELETE when the card status letter is 'Y', else disables them.
void ActionButtonsFromCardPresence(app::TKbrn& kbrn);

}  // namespace kb::store
