#include "programmer/FrameFields.h"

#include "app/HcsMain.h"
#include "card/CardDisplay.h"
#include "card/DefaultKeys.h"
#include "card/KeyGeneration.h"
#include "card/WordField.h"
#include "programmer/Protocol.h"

namespace kb::programmer {

using card::ReadWordField;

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
        card::LoadDefaultKeys(kbrn.GetHost().workDir / card::kDefaultKeysFile);
    if (defaults.table) {
      kbrn.KeyTable = *defaults.table;
    } else {
      kbrn.KeyTable = card::ManufacturerKeyTable{};
      kbrn.KeyTableStandIn = true;
      kbrn.KeyTableStandInReason = defaults.error;
      load.defaultsError = defaults.error;
    }
  }
  card::GenerateKey1(kbrn);
  card::GenerateKey2(kbrn);
  kbrn.Run.KeysEdited = false;
  return load;
}

void BuildKeyTableFrame(app::TKbrn& kbrn) {
  programmer::BuildKeyTableFrame(kbrn.Frame, kbrn.KeyTable);
}

void BuildProgramFrame(app::TKbrn& kbrn) {
  programmer::BuildProgramFrame(kbrn.Frame, card::ReadChipWords(kbrn));
}

void BuildDeleteFrame(app::TKbrn& kbrn) {
  programmer::BuildDeleteFrame(kbrn.Frame, ReadWordField(kbrn.Eot0), ReadWordField(kbrn.Eot1));
}

void BuildModifyFrame(app::TKbrn& kbrn) {
  auto& k = kbrn;
  const std::array fields = {&k.Encw, &k.Ens0, &k.Ens1, &k.Enu0, &k.Enu1,
                             &k.Enu2, &k.Enu3, &k.Eot0, &k.Eot1};
  std::array<std::uint16_t, 9> words{};
  for (std::size_t i = 0; i < fields.size(); ++i) words[i] = ReadWordField(*fields[i]);
  programmer::BuildModifyFrame(kbrn.Frame, words);
}

void ShowCurrentData(app::TKbrn& kbrn) {
  const auto words = ReadCardData(kbrn.Frame);
  const auto fields = kbrn.CurrentDataFields();
  for (std::size_t i = 0; i < fields.size(); ++i) card::WriteWordField(*fields[i], words[i]);
}

void ClearCurrentData(app::TKbrn& kbrn) {
  for (app::Edit* field : kbrn.CurrentDataFields()) field->SetText("    ");
}

}  // namespace kb::programmer
