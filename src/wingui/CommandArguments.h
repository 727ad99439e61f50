#pragma once
// The program's arguments as the system gives them (UTF-16), turned into UTF-8 for the
// core's command line, the program's name first.

#include <windows.h>

#include <string>
#include <vector>

namespace kb::wingui {

[[nodiscard]] std::vector<std::string> CommandArguments(LPCWSTR commandLine = GetCommandLineW());

}  // namespace kb::wingui
