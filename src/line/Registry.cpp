#include "line/Registry.h"

namespace kb::line {

bool SameAttempt(const Attempt& a, const Attempt& b) {
  const store::JournalEntry& x = a.entry;
  const store::JournalEntry& y = b.entry;
  return a.time == b.time && x.action == y.action && x.result == y.result &&
         x.verify == y.verify && x.ser0 == y.ser0 && x.ser1 == y.ser1 && x.config == y.config &&
         x.key1Method == y.key1Method && x.key2Method == y.key2Method &&
         x.key1Check == y.key1Check && x.key2Check == y.key2Check && x.workfile == y.workfile &&
         x.port == y.port;
}

std::string StationNameTakenReason(const std::string& station) {
  return "another station named \"" + station +
         "\" is connected to the registry: give each station its own name ([line] station in "
         "Keyburn.ini)";
}

}  // namespace kb::line
