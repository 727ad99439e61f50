#pragma once
// The frames of the programmer protocol as they meet the window: the data frames
// are built from the DATA TO PROGRAM fields (read with ReadWordField, so the
// markers count) and the key table, and the card data reply fills the CURRENT
// DATA column, where the read-back after a program or modify marks what differs.

#include "card/CardImage.h"
#include "card/ReadBack.h"

namespace kb::app {
class TKbrn;
}

namespace kb::programmer {

// The 82-byte key table frame from the manufacturer key table.
void BuildKeyTableFrame(app::TKbrn& kbrn);
// The 40-byte program frame: card image words 0..19 from their fields. Both data frames
// give back the chip words they were built from, read once, so that what is noted,
// journaled and recorded of the card is what the frame carries.
card::ChipWords BuildProgramFrame(app::TKbrn& kbrn);
// The 4-byte delete frame: the transport code words.
void BuildDeleteFrame(app::TKbrn& kbrn);
// The 18-byte modify frame: configuration word, SER_0, SER_1, USR_0..3, transport code.
card::ChipWords BuildModifyFrame(app::TKbrn& kbrn);

// After a 14-byte 'R' reply: the seven words into Eocw, Eos0, Eos1, Eou0..Eou3.
void ShowCurrentData(app::TKbrn& kbrn);
// Four blanks in each CURRENT DATA field.
void ClearCurrentData(app::TKbrn& kbrn);
// Both take a verify mark away from a field they show another text in.

// Compares the CURRENT DATA column with the words sent: a field that shows another word
// gets a verify mark (red, the word sent in its hint in the window's language). Returns
// whether any field differed.
bool MarkReadBackDifferences(app::TKbrn& kbrn, const card::ReadBackWords& sent);

}  // namespace kb::programmer
