#include "card/KeyCheck.h"

#include "card/KeeLoq.h"
#include "card/WordText.h"

namespace kb::card {

std::uint16_t KeyCheckValue(std::uint64_t key) {
  return static_cast<std::uint16_t>(KeeLoqDecrypt(0, key) & 0xFFFFU);
}

std::uint64_t KeyFromWords(const std::array<std::uint16_t, 4>& words) {
  std::uint64_t key = 0;
  for (std::size_t i = words.size(); i-- > 0;) key = key << 16 | words[i];
  return key;
}

std::string KeyCheckText(std::uint64_t key) { return FormatWordText(KeyCheckValue(key)); }

}  // namespace kb::card
