#include "wingui/CommandArguments.h"

#include <shellapi.h>

#include "wingui/Wide.h"

namespace kb::wingui {

std::vector<std::string> CommandArguments(LPCWSTR commandLine) {
  int count = 0;
  LPWSTR* list = CommandLineToArgvW(commandLine, &count);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(list[i]));
  LocalFree(list);
  return arguments;
}

}  // namespace kb::wingui
