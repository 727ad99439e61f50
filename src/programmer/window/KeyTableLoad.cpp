#include "programmer/window/KeyTableLoad.h"

#include "app/HcsMain.h"
#include "card/DefaultKeys.h"
#include "card/window/KeyFields.h"
#include "programmer/Protocol.h"

namespace kb::programmer {

KeyTableLoad LoadKeyTable(app::TKbrn& kbrn) {
  KeyTableLoad load;
  load.checksumMatched = ChecksumMatches(kbrn.Frame, kKeyTableDataLength);
  if (load.checksumMatched) {
    kbrn.KeyTable = ReadKeyTableFrame(kbrn.Frame);
  } else {
    // Read afresh each time, so a corrected file counts from the next start of the run.
    card::DefaultKeysResult defaults =
        card::LoadDefaultKeys(kbrn.GetHost().workDir / card::kDefaultKeysFile);
    if (defaults.table) {
      kbrn.KeyTable = *defaults.table;
    } else {
      kbrn.KeyTable = card::ManufacturerKeyTable{};
      load.defaultsError = defaults.error;
    }
  }
  card::GenerateKey1(kbrn);
  card::GenerateKey2(kbrn);
  kbrn.Run.KeysEdited = false;
  return load;
}

}  // namespace kb::programmer
