#include <cstdlib>
#include <fstream>
#include <string>

#include "line/LineState.h"

namespace kb::line {

std::string ComputerName() {
  for (const char* variable : {"COMPUTERNAME", "HOSTNAME"})
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
  std::ifstream kernel("/proc/sys/kernel/hostname");
  std::string name;
  if (kernel && std::getline(kernel, name) && !name.empty()) return name;
  return "station";
}

}  // namespace kb::line
