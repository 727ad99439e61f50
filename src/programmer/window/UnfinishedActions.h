#pragma once
// What a program that died during a card action left for the next one to say: the
// journal's "started" line of the open workfile's last action with no outcome after it.
// The card in question may or may not hold what was sent, and its record may or may not
// be in the workfile, so the operator is told which card it was.

namespace kb::app {
class TKbrn;
}

namespace kb::programmer {

// For the workfile just opened, when this program holds it and the journal is on: an
// unfinished action is shown as a start notice naming the card's serial number (the
// journal file, time and what to do in the hint), and closed in the journal by a line
// with the result "interrupted", so that it is said once. Nothing in the journal is
// removed or changed.
void ReportUnfinishedAction(app::TKbrn& kbrn);

}  // namespace kb::programmer
