#pragma once
// The Win32 view speaks UTF-16 to the system (the wide-character calls only) and
// UTF-8 to the model: the two conversions, and nothing that depends on the active
// code page.

#include <string>
#include <string_view>

namespace kb::wingui {

[[nodiscard]] std::wstring Wide(std::string_view utf8);
[[nodiscard]] std::string Utf8(std::wstring_view wide);

}  // namespace kb::wingui
