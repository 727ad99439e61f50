#pragma once
// The frames of the programmer protocol as they meet the window: the data frames
// are built from the DATA TO PROGRAM fields (read with ReadWordField, so the
// markers count), the card data reply fills the CURRENT DATA column, and the key
// table reply fills the manufacturer key table.

#include <string>

namespace kb::app {
class TKbrn;
}

namespace kb::programmer {

struct KeyTableLoad {
  bool checksumMatched = false;
  // When the defaults were needed but the configuration file could not give them:
  // why. The table then holds key 0 in every entry.
  std::string defaultsError;
};

// After an 82-byte 'L' reply in the frame buffer: the table from the frame when
// its checksum matches, else the ten default keys from the configuration file in
// the working directory. Then both keys are derived again and KeysEdited clears.
KeyTableLoad LoadKeyTable(app::TKbrn& kbrn);

// The 82-byte key table frame from the manufacturer key table.
void BuildKeyTableFrame(app::TKbrn& kbrn);
// The 40-byte program frame: card image words 0..19 from their fields.
void BuildProgramFrame(app::TKbrn& kbrn);
// The 4-byte delete frame: the transport code words.
void BuildDeleteFrame(app::TKbrn& kbrn);
// The 18-byte modify frame: configuration word, SER_0, SER_1, USR_0..3, transport code.
void BuildModifyFrame(app::TKbrn& kbrn);

// After a 14-byte 'R' reply: the seven words into Eocw, Eos0, Eos1, Eou0..Eou3.
void ShowCurrentData(app::TKbrn& kbrn);
// Four blanks in each CURRENT DATA field.
void ClearCurrentData(app::TKbrn& kbrn);

}  // namespace kb::programmer
