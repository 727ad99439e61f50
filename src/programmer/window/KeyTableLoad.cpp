#include "programmer/window/KeyTableLoad.h"

#include "app/HcsMain.h"
#include "card/DefaultKeys.h"
#include "card/window/KeyFields.h"
#include "programmer/Protocol.h"
#include "store/DefaultKeysFile.h"

namespace kb::programmer {

KeyTableLoad LoadKeyTable(app::TKbrn& kbrn) {
  KeyTableLoad load;
  load.checksumMatched = ChecksumMatches(kbrn.Frame, kKeyTableDataLength);
  kbrn.KeyTableStandIn = false;
  kbrn.KeyTableStandInReason.clear();
  kbrn.KeysTyped = {};
  if (load.checksumMatched) {
    kbrn.KeyTable = ReadKeyTableFrame(kbrn.Frame);
  } else {
    // Read afresh each time, so a corrected file counts from the next start of the run.
    card::DefaultKeysResult defaults =
        store::LoadDefaultKeys(kbrn.GetHost().workDir / card::kDefaultKeysFile);
    if (defaults.table) {
      kbrn.KeyTable = *defaults.table;
    } else {
      kbrn.KeyTable = card::ManufacturerKeyTable{};
      kbrn.KeyTableStandIn = true;
      kbrn.KeyTableStandInReason = defaults.error;
      load.defaultsError = defaults.error;
    }
  }
  card::GenerateKeys(kbrn);
  kbrn.Run.KeysEdited = false;
  return load;
}

}  // namespace kb::programmer
