#pragma once
// The open workfile as the window uses it: listing the workfiles into the workfile
// box Ccdf, opening the selected one, recording and deleting cards from the entry
// fields, and the card count panel Pcdn. The table operations and the files are in
// Workfile.h and WorkfileFiles.h; these functions read and write the controls around
// them and report failures in the message panel Pmsg. Names are UTF-8.
//
// Failures never stop the program:
//  - a workfile that can be neither read nor created shows "WORKFILE ACCESS ERROR";
//  - a save that fails shows the error text naming the file(s) (see AtomicFile.h);
//    the table in memory keeps the change;
//  - a card that cannot be recorded shows the workfile-full notice, or the
//    reserved-serial notice for a SER_0 of FFFF, and changes nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "card/CardImage.h"
#include "store/Workfile.h"
#include "store/WorkfileFiles.h"

namespace kb::app {
class TKbrn;
}

namespace kb::store {

inline constexpr std::string_view kAccessErrorText = "WORKFILE ACCESS ERROR";
// The workfile made when the working directory holds none.
inline constexpr std::string_view kNewWorkfileName = "Newfile";

// Fills the list of Ccdf with the workfiles of the working directory (sorted by
// name) and selects the first. With none, creates the empty workfile "Newfile" (main
// file only) and lists it alone. SelectedName becomes the text of Ccdf cut to 20
// characters; the box takes no longer name from the operator (its MaxLength).
void ListWorkfiles(app::TKbrn& kbrn);

// Makes SelectedName the open workfile. Its item in Ccdf is looked up, spelt exactly
// the same, else ignoring letter case (appended when missing), and selected. Unless it is already open (exact
// comparison): reads it, or creates it empty when it cannot be read, shows
// kAccessErrorText when that fails too (the table is then empty), and shows the card
// count. Disables Bopn in every case.
void OpenSelectedWorkfile(app::TKbrn& kbrn);

// Puts the open workfile back into the workfile box when it shows another name, one
// typed or chosen but never opened: SelectedName becomes OpenName and the open button
// is withdrawn. Called whenever the box cannot be used (see ApplyNavigationLockRule)
// and when a card action starts, so that the box always shows the workfile that
// records are written to when a record can be written.
void ShowOpenWorkfileInBox(app::TKbrn& kbrn);

// Shows what an open found when it is worth saying (see OpenOutcome): a damaged or held
// workfile, a backup used in place of a damaged main file, an access error; the detail
// (files, what is wrong, where a damaged file was kept) goes to the panel's hint. Once
// another workfile is open, what the panel said about the one before (held elsewhere,
// damaged, backup used, records refused, access error) is withdrawn first.
void ShowOpenReport(app::TKbrn& kbrn, const OpenReport& report);

// Whether the open workfile takes records; when not, says why in the panel.
bool WorkfileTakesRecords(app::TKbrn& kbrn);

// Saves cards that are only in memory because an earlier save failed. Returns whether
// nothing is left unsaved.
bool SaveUnsavedCards(app::TKbrn& kbrn);

// Pcdn := CardCount in decimal, right-aligned in five characters ("    7").
void ShowCardCount(app::TKbrn& kbrn);

// Writes the workfile's main file and backup. On success UnsavedCards becomes 0. On
// failure shows how many cards are only in memory (the panel) and the system's reason
// (its hint), and returns false; the table is not changed either way.
bool SaveWorkfile(app::TKbrn& kbrn);

// Records the entry fields (BuildCardImage, stamped now) as the card (ser0, ser1):
// replaces its record, or inserts a new one in order. On a change: shows the new
// stamp, the card count, and saves. On Full: the workfile-full notice. On
// SerialReserved: the reserved-serial notice (SER_0 FFFF marks the end line of the
// file, so no card can carry it). A refused card leaves the table, the files and
// the current stamp as they were.
RecordOutcome RecordCard(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1);

// After a successful program or modify: records the chip words the card now holds
// (`sent`: those its frame carried, so that an entry field edited while the card was
// being written does not reach the record, with the transport code a program gave it)
// under their own serial number; when that differs from RememberedSerial, the
// remembered card's record is removed first, in the same save. Outcomes are reported as
// by RecordCard.
RecordOutcome RecordProgrammedCard(app::TKbrn& kbrn, const card::ChipWords& sent);

// Removes the card (ser0, ser1) and shows its neighbour (the card before it, or the one
// that followed it when it stood first; cleared entry fields when none is left), then
// shows the card count and saves. An empty workfile shows the workfile-empty notice; a
// serial number not in the workfile changes nothing. Returns whether a card was removed.
bool DeleteCardRecord(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1);

// RememberedSerial := the serial number of the card in the programmer, read from the
// CURRENT DATA fields Eos0 and Eos1.
void RememberCardSerial(app::TKbrn& kbrn);

// The workfile box's hint: under the box's own hint, the folder the program works in,
// or the open workfile's full name in it, so that the operator can find the file outside
// the program. Kept current by ListWorkfiles and OpenSelectedWorkfile, which alone
// change what it names.
void ShowWorkfileBoxHint(app::TKbrn& kbrn);

}  // namespace kb::store
