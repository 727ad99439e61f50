#include "app/LineReport.h"

#include "app/StationOptions.h"
#include "line/LineState.h"
#include "line/SerialRegistry.h"
#include "store/DiskName.h"

namespace kb::app {

int PrintLineReport(const std::filesystem::path& workDir, const std::string& since,
                    std::ostream& out, std::ostream& err) {
  const StationFileRead read = ReadStationOptions(StationOptionsFile(workDir));
  if (read.options.registry.empty()) {
    err << "keyburn: no serial registry: Keyburn.ini in " << store::PathText(workDir)
        << " names none ([line] registry=...)\n";
    return 1;
  }
  line::SerialRegistry registry(read.options.registry, read.options.stationName.empty()
                                                           ? line::ComputerName()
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

}  // namespace kb::app
