#include "programmer/PortNames.h"

#include <cctype>

namespace kb::programmer {

namespace {

bool StartsWithComIgnoringCase(std::string_view text) {
  return text.size() >= 3 && std::toupper(static_cast<unsigned char>(text[0])) == 'C' &&
         std::toupper(static_cast<unsigned char>(text[1])) == 'O' &&
         std::toupper(static_cast<unsigned char>(text[2])) == 'M';
}

}  // namespace

std::optional<int> ParsePortName(std::string_view text) {
  if (StartsWithComIgnoringCase(text)) text.remove_prefix(3);
  if (text.empty() || text.size() > 2) return std::nullopt;
  int port = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port < kFirstPort || port > kLastPort) return std::nullopt;
  return port;
}

std::string PortName(int port) { return "COM" + std::to_string(port); }

}  // namespace kb::programmer
