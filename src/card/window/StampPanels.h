#pragma once
// The current date/time stamp of the window: taken from the clock, shown in the
// date and time panels.

namespace kb::app {
class TKbrn;
}

namespace kb::card {

// Reads the local date and time and makes it the current stamp.
void TakeStamp(app::TKbrn& kbrn);

// Writes the current stamp into Pdat (date text in the order of the language
// index: 1 Hungarian year first, anything else day first) and Ptim.
void ShowStamp(app::TKbrn& kbrn, int languageIndex);

}  // namespace kb::card
