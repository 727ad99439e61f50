#include "card/window/CardDisplay.h"

#include <algorithm>

#include "app/HcsMain.h"
#include "card/WordText.h"
#include "card/window/KeyFields.h"
#include "card/window/Ser0Twin.h"
#include "card/window/StampPanels.h"
#include "card/window/WordField.h"

namespace kb::card {

ChipWords ReadChipWords(app::TKbrn& kbrn) {
  ChipWords words{};
  const auto fields = kbrn.ChipWordFields();
  for (std::size_t i = 0; i < fields.size(); ++i) words[i] = ReadWordField(*fields[i]);
  return words;
}

CardImage BuildCardImage(app::TKbrn& kbrn) { return BuildCardImage(kbrn, ReadChipWords(kbrn)); }

CardImage BuildCardImage(app::TKbrn& kbrn, const ChipWords& words) {
  CardImage image{};
  std::copy(words.begin(), words.end(), image.begin());
  TakeStamp(kbrn);
  image[word::Date] = kbrn.CurrentStamp.date;
  image[word::Time] = kbrn.CurrentStamp.time;
  return image;
}

void ShowCardImage(app::TKbrn& kbrn, const CardImage& image) {
  auto at = [&image](int index) { return image[static_cast<std::size_t>(index)]; };
  WriteWordField(kbrn.Ek10, at(word::Key1 + 0));
  WriteWordField(kbrn.Ek11, at(word::Key1 + 1));
  WriteWordField(kbrn.Ek12, at(word::Key1 + 2));
  WriteWordField(kbrn.Ek13, at(word::Key1 + 3));
  WriteWordField(kbrn.Edsc, at(word::Discrimination));
  kbrn.Encw.SetText(WithXMarker(FormatWordText(at(word::Config))));
  ShowSer0(kbrn, FormatWordText(at(word::Ser0)));
  WriteWordField(kbrn.Ens1, at(word::Ser1));
  WriteWordField(kbrn.Ek20, at(word::Key2 + 0));
  WriteWordField(kbrn.Ek21, at(word::Key2 + 1));
  WriteWordField(kbrn.Ek22, at(word::Key2 + 2));
  WriteWordField(kbrn.Ek23, at(word::Key2 + 3));
  WriteWordField(kbrn.Enu0, at(word::User0 + 0));
  WriteWordField(kbrn.Enu1, at(word::User0 + 1));
  WriteWordField(kbrn.Enu2, at(word::User0 + 2));
  WriteWordField(kbrn.Enu3, at(word::User0 + 3));
  WriteWordField(kbrn.Ehop, at(word::Hop));
  WriteWordField(kbrn.Eres, at(word::Reserved));
  ShowKeyCheckHints(kbrn);
  kbrn.CurrentStamp = {at(word::Date), at(word::Time)};
}

}  // namespace kb::card
