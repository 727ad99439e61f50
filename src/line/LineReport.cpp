#include "line/LineReport.h"

#include "app/StationOptions.h"
#include "line/LineState.h"
#include "line/SerialRegistry.h"

namespace kb::line {

int PrintLineReport(const std::filesystem::path& workDir, const std::string& since,
                    std::ostream& out, std::ostream& err) {
  const app::StationFileRead read = app::ReadStationOptions(app::StationOptionsFile(workDir));
  if (read.options.registry.empty()) {
    err << "keyburn: no serial registry: Keyburn.ini in " << workDir.string()
        << " names none ([line] registry=...)\n";
    return 1;
  }
  SerialRegistry registry(read.options.registry, read.options.stationName.empty()
                                                     ? ComputerName()
                                                     : read.options.stationName);
  if (!registry.WriteReport(since, out)) {
    err << "keyburn: the serial registry " << registry.ShownConnection()
        << " cannot be read: " << registry.Reason() << '\n';
    return 1;
  }
  out.flush();
  if (!out) {
    err << "keyburn: cannot write the report to standard output\n";
    return 1;
  }
  return 0;
}

}  // namespace kb::line
