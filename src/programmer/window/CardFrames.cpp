#include "programmer/window/CardFrames.h"

#include "app/HcsMain.h"
#include "card/window/CardDisplay.h"
#include "card/window/WordField.h"
#include "programmer/Protocol.h"

namespace kb::programmer {

using card::ReadWordField;

void BuildKeyTableFrame(app::TKbrn& kbrn) { FillKeyTableFrame(kbrn.Frame, kbrn.KeyTable); }

void BuildProgramFrame(app::TKbrn& kbrn) {
  FillProgramFrame(kbrn.Frame, card::ReadChipWords(kbrn));
}

void BuildDeleteFrame(app::TKbrn& kbrn) {
  FillDeleteFrame(kbrn.Frame, ReadWordField(kbrn.Eot0), ReadWordField(kbrn.Eot1));
}

void BuildModifyFrame(app::TKbrn& kbrn) {
  auto& k = kbrn;
  const std::array fields = {&k.Encw, &k.Ens0, &k.Ens1, &k.Enu0, &k.Enu1,
                             &k.Enu2, &k.Enu3, &k.Eot0, &k.Eot1};
  std::array<std::uint16_t, 9> words{};
  for (std::size_t i = 0; i < fields.size(); ++i) words[i] = ReadWordField(*fields[i]);
  FillModifyFrame(kbrn.Frame, words);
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
