#pragma once
// keyburn --line-report [--since DATE]: the line's report from the serial registry that
// Keyburn.ini in the working directory names, as CSV on standard output, with no window
// (SerialRegistry::WriteReport says what it holds).

#include <filesystem>
#include <ostream>
#include <string>

namespace kb::app {

// Writes the report to `out`; a problem goes to `err` as one line beginning "keyburn: "
// (no registry named, the registry cannot be reached: the password masked). Returns the
// exit status: 0, or 1 after a problem.
[[nodiscard]] int PrintLineReport(const std::filesystem::path& workDir, const std::string& since,
                                  std::ostream& out, std::ostream& err);

}  // namespace kb::app
