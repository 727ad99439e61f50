#pragma once
// keyburn --line-report [--since DATE]: the line's report from the serial registry that
// Keyburn.ini in the working directory names, as CSV on standard output, with no window
// (SerialRegistry::WriteReport says what it holds).
//
// The report streams: its lines are written as they come from the registry, a fixed
// amount at a time, so that neither the program nor the driver holds the whole report
// whatever the registry holds.

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>

#include "store/WorkfileExport.h"

namespace kb::app {

// The most the report hands to its output at once.
inline constexpr std::size_t kLineReportPieceBytes = std::size_t{64} * 1024;

// Writes the report through `out`, in pieces of at most kLineReportPieceBytes; a problem
// goes to `err` as one line beginning "keyburn: " (no registry named, the registry
// cannot be reached or is lost before the report's end: the password masked; `out`
// failed: its reason, and nothing more is read). Returns the exit status: 0 when the
// report was written whole, 1 after a problem. A registry lost halfway leaves the lines
// written before it on `out` (whole lines only), and the message says the report was
// cut short.
[[nodiscard]] int PrintLineReport(const std::filesystem::path& workDir, const std::string& since,
                                  const store::ExportOutput& out, std::ostream& err);

// The same, written to `out` (flushed after each piece).
[[nodiscard]] int PrintLineReport(const std::filesystem::path& workDir, const std::string& since,
                                  std::ostream& out, std::ostream& err);

}  // namespace kb::app
