#pragma once
// Moving a whole card between the DATA TO PROGRAM column and a CardImage.

#include "card/CardImage.h"

namespace kb::app {
class TKbrn;
}

namespace kb::card {

// The chip's twenty words read from the DATA TO PROGRAM fields (ReadWordField).
[[nodiscard]] ChipWords ReadChipWords(app::TKbrn& kbrn);

// `words` as words 0..19, then a stamp taken now as words 20 and 21 (which also becomes
// the current stamp).
[[nodiscard]] CardImage BuildCardImage(app::TKbrn& kbrn, const ChipWords& words);
// The same with the words read from the DATA TO PROGRAM fields (ReadChipWords).
[[nodiscard]] CardImage BuildCardImage(app::TKbrn& kbrn);

// Writes the card into the fields, in this order: Key1 words, discrimination
// counter, configuration word (fourth character 'X'), SER_0 ('X' in fourth place
// when Auto Chk SER_0 is ticked; then the decimal SER_0 follows without writing
// back), SER_1, Key2 words, user words, HOP code, reserved word; then the key check
// hints follow the keys, and the card's stamp becomes the current stamp. The transport
// code fields are left alone.
// Writing SER_0 and SER_1 runs their change handling like any other change, so a
// key derived from the serial number replaces the Key1 words written before, while
// the Key2 words, written after, end up holding the recorded Key2.
void ShowCardImage(app::TKbrn& kbrn, const CardImage& image);

}  // namespace kb::card
