#include "texts/Placeholders.h"

namespace kb::texts {

std::string FillPlaceholders(std::string_view pattern, std::initializer_list<Placeholder> values) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const Placeholder* found = nullptr;
    if (pattern[i] == '%' && i + 1 < pattern.size())
      for (const Placeholder& value : values)
        if (value.letter == pattern[i + 1]) found = &value;
    if (found == nullptr) {
      out += pattern[i];
      continue;
    }
    out += found->value;
    ++i;
  }
  return out;
}

}  // namespace kb::texts
