#pragma once
// Port numbers and their names: port n is COMn on every system. A handle can open
// COM1..COM16; the port box offers COM1..COM8.

#include <optional>
#include <string>
#include <string_view>

namespace kb::programmer {

inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 16;
inline constexpr int kOfferedPorts = 8;  // the port box: COM1..COM8

// "COM5", "com5" or "5" -> 5; nothing for any other text or a number outside
// 1..16 (no sign, no blanks, no leading zeros beyond two digits).
[[nodiscard]] std::optional<int> ParsePortName(std::string_view text);

// 5 -> "COM5".
[[nodiscard]] std::string PortName(int port);

}  // namespace kb::programmer
