#pragma once
// The operator's settings as the window keeps them: read from the start file into the
// window's settings record at start-up, applied to the controls, taken back from the
// controls and saved at exit. The file formats and the record's decoding are in
// SettingsFile.h; these functions only move values between it and the controls.

namespace kb::app {
class TKbrn;
}

namespace kb::store {

// Reads "HcsStart.txt", else "HcsStart.bak", from the working directory: the record
// into SettingsRecord, the ten source names into the items of Cmc1 and Cmc2 (the
// selection is kept), the workfile name into the workfile's SelectedName, and the
// record's language into Clan (no change handler runs), so that the notices of the
// start are in that language. A start file that does not have the form of a settings
// file counts as unreadable (see CheckStartFile). Returns false when neither file can
// be read; SettingsRecord is then the built-in default record, and the source names
// and SelectedName keep their values. When a start file that exists was not taken,
// the message panel says whether the backup or the built-in settings are used, its
// hint each file and why. A start file taken with choice digits outside their lists
// (see ReplacedChoices) makes the panel ask to check it, its hint naming each such
// character and what is used instead, in the window's language; when the backup was
// taken so, those sentences join the hint about the main file. A workfile name the
// rules refuse is not taken: the message panel says so.
bool LoadSettings(app::TKbrn& kbrn);

// Sets the controls from SettingsRecord, every unacceptable character taking its
// replacement value, in this order: Clan, Cpsp, Cmc1, Ckg1, Cmc2, Ckg2 by item index
// (no change handler runs); RGem, CBma, CBsn (their click handlers run when the value
// really changes, as an operator's click would); then the word fields Ens0 (followed by
// the decimal SER_0 box, without writing Ens0 back), Ens1, Edsc, Encw, Ehop, Eres,
// Eot0, Eot1 (their change handlers run).
void ApplySettings(app::TKbrn& kbrn);

// Writes characters 30..38 and 40..71 of SettingsRecord from the controls: the item
// indices, the two ticks and the first four characters of the eight word fields as
// they stand. The header (0..29) and the spare character (39) stay as they are.
void CaptureSettings(app::TKbrn& kbrn);

// Writes "Settings.txt" and then "Settings.bak" in the working directory with the
// same content: SettingsRecord, the item texts of Cmc1 and Cmc2 and the open
// workfile's name (empty when none is open). Never writes HcsStart.*. Both files are
// attempted; when either cannot be written the error text naming it is shown in Pmsg
// and the result is false.
bool SaveSettings(app::TKbrn& kbrn);

}  // namespace kb::store
