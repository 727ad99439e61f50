#include "card/window/WordField.h"

#include "card/WordText.h"

namespace kb::card {

std::uint16_t ReadWordField(const controls::Edit& field) {
  const std::string& text = field.Text();
  const std::uint16_t word = ParseWordText(text);
  if (field.Name() == kSer0FieldName && text.size() >= 4 && text[3] == 'X')
    return ApplySer0Check(word);
  return word;
}

void WriteWordField(controls::Edit& field, std::uint16_t word) {
  field.SetText(FormatWordText(word));
}

}  // namespace kb::card
