#pragma once
// Taking the manufacturer key table the programmer sent, or the default keys from
// HcsKeys.txt when its checksum fails.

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

}  // namespace kb::programmer
