#include "card/ReadBack.h"

namespace kb::card {

std::array<bool, kReadBackWords> DifferingWords(const ReadBackWords& sent,
                                                const ReadBackWords& read) {
  std::array<bool, kReadBackWords> differs{};
  differs[0] = (sent[0] & kConfigCompareMask) != (read[0] & kConfigCompareMask);
  for (std::size_t i = 1; i < kReadBackWords; ++i) differs[i] = sent[i] != read[i];
  return differs;
}

}  // namespace kb::card
