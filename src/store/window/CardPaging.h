#pragma once
// Paging and searching through the open workfile: the navigation buttons Bfst, Bprr,
// Bnxt, Blst, the workfile box Ccdf with Bopn, the search button Bsrc, and showing a
// card of the workfile in the DATA TO PROGRAM column.
//
// "The serial number in the entry fields" is always ReadWordField of Ens0 and Ens1,
// so an 'X' in the fourth place of Ens0 stands for its check digit.

#include <cstdint>

namespace kb::app {
class TKbrn;
}

namespace kb::store {

// Enables Bfst, Bnxt, Bprr, Blst and Ccdf; disables Bsrc.
void NavigationOn(app::TKbrn& kbrn);

// Disables Bfst, Bnxt, Bprr, Blst, Bopn and Ccdf; enables Bsrc.
void NavigationOff(app::TKbrn& kbrn);

// In Manual Entry and Modify Card: NavigationOff. In every other case (Input from
// File): NavigationOn, CurrentPosition := the position of the serial number in the
// entry fields, then Bfst and Bprr disabled below slot 2, Bnxt and Blst disabled at
// position 0 or at or above the last card.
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
