#include "card/ReadBack.h"

namespace kb::card {

ReadBackWords ReadBackWordsOf(const ChipWords& words) {
  return {words[word::Config],    words[word::Ser0],      words[word::Ser1],     words[word::User0],
          words[word::User0 + 1], words[word::User0 + 2], words[word::User0 + 3]};
}

std::array<bool, kReadBackWords> DifferingWords(const ReadBackWords& sent,
                                                const ReadBackWords& read) {
  std::array<bool, kReadBackWords> differs{};
  differs[0] = (sent[0] & kConfigCompareMask) != (read[0] & kConfigCompareMask);
  for (std::size_t i = 1; i < kReadBackWords; ++i) differs[i] = sent[i] != read[i];
  return differs;
}

}  // namespace kb::card
