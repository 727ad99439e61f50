#pragma once
// Paging and searching through the open workfile: which card the navigation buttons
// Bfst, Bprr, Bnxt, Blst and the search button Bsrc show in the DATA TO PROGRAM
// column. Their enabled states are the navigation rule's (app/ControlRules.h).
//
// "The serial number in the entry fields" is always ReadWordField of Ens0 and Ens1,
// so an 'X' in the fourth place of Ens0 stands for its check digit.

#include <cstdint>

namespace kb::app {
class TKbrn;
}

namespace kb::store {

// Outside Manual Entry and Modify Card, CurrentPosition becomes the position of the
// serial number in the entry fields; then the navigation rule.
void UpdateNavigation(app::TKbrn& kbrn);

// Slot p holds a card (1 <= p <= CardCount): shows it (ShowCardImage), and its
// transport code unless the card in the programmer is blank. Otherwise clears the
// entry fields, derives both keys anew and takes a new stamp. A transport code not
// taken from the card is "0000". Ends by showing the current stamp.
void ShowCard(app::TKbrn& kbrn, int p);

// Empty workfile: clears the entry fields and nothing more (keys, stamp and transport
// code stay). Otherwise shows the card with this serial number, else the first card.
void ShowCardBySerial(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1);

// The search for the serial number in the entry fields: shows its card, or, when it is
// not in the workfile, beeps and shows the last card below it (the first card when
// none is below). Then switches the entry mode to Input from File through RGem, so
// that the mode change runs, and updates the navigation.
void SearchCard(app::TKbrn& kbrn);

}  // namespace kb::store
