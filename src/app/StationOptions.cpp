#include "app/StationOptions.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/IniFile.h"
#include "store/KeptFile.h"

namespace kb::app {
namespace {

// Each option's key and its place in StationOptions.
const std::array<std::pair<std::string_view, bool StationOptions::*>, 4> kOptions = {{
    {kAdvanceSerialKey, &StationOptions::advanceSerial},
    {kAutoProgramKey, &StationOptions::autoProgram},
    {kRefuseRecordedSerialKey, &StationOptions::refuseRecordedSerial},
    {kJournalKey, &StationOptions::journal},
}};

constexpr std::string_view kTrue = "true";
constexpr std::string_view kFalse = "false";

bool IsOption(std::string_view key) {
  for (const auto& [name, member] : kOptions)
    if (name == key) return true;
  return false;
}

void ReadPace(const IniFile& ini, StationFileRead& read) {
  const IniEntry* entry = ini.Find(kStationSection, kPaceKey);
  if (entry == nullptr) return;
  if (entry->value == kPaceFixed || entry->value == kPaceDevice)
    read.options.pace = entry->value == kPaceDevice ? Pace::Device : Pace::Fixed;
  else
    read.problems.push_back(
        {StationFileProblem::Kind::BadValue, entry->line, entry->key, entry->value, false});
}

bool IsLineOption(std::string_view key) {
  return key == kRegistryKey || key == kStationNameKey || key == kFailedSerialKey;
}

void ReadLineOptions(const IniFile& ini, StationFileRead& read) {
  using Kind = StationFileProblem::Kind;
  for (const IniEntry& entry : ini.entries)
    if (entry.section == kLineSection && !IsLineOption(entry.key))
      read.problems.push_back({Kind::UnknownKey, entry.line, entry.key, {}});
  if (const IniEntry* entry = ini.Find(kLineSection, kRegistryKey))
    read.options.registry = entry->value;
  if (const IniEntry* entry = ini.Find(kLineSection, kStationNameKey))
    read.options.stationName = entry->value;
  if (const IniEntry* entry = ini.Find(kLineSection, kFailedSerialKey)) {
    if (entry->value == kFailedSerialReuse || entry->value == kFailedSerialDiscard)
      read.options.discardFailedSerial = entry->value == kFailedSerialDiscard;
    else
      read.problems.push_back({Kind::BadValue, entry->line, entry->key, entry->value, false});
  }
}

}  // namespace

std::filesystem::path StationOptionsFile(const std::filesystem::path& workDir) {
  return workDir / std::string(kStationFileName);
}

StationFileRead ReadStationOptions(const std::filesystem::path& file) {
  StationFileRead read;
  store::ReadResult bytes = store::ReadFileUpTo(file, kMaxStationFileBytes);
  read.status = bytes.status;
  if (bytes.status != store::ReadStatus::Read) return read;

  using Kind = StationFileProblem::Kind;
  const IniFile ini = ParseIni(bytes.bytes);
  for (const std::size_t line : ini.badLines)
    read.problems.push_back({Kind::BadLine, line, {}, {}});
  for (const IniEntry& entry : ini.entries)
    if (entry.section == kStationSection && !IsOption(entry.key) && entry.key != kPaceKey)
      read.problems.push_back({Kind::UnknownKey, entry.line, entry.key, {}});
  for (const auto& [key, member] : kOptions) {
    const IniEntry* entry = ini.Find(kStationSection, key);
    if (entry == nullptr) continue;
    if (entry->value == kTrue || entry->value == kFalse) {
      read.options.*member = entry->value == kTrue;
    } else {
      read.problems.push_back(
          {Kind::BadValue, entry->line, entry->key, entry->value, read.options.*member});
    }
  }
  ReadPace(ini, read);
  ReadLineOptions(ini, read);
  std::stable_sort(
      read.problems.begin(), read.problems.end(),
      [](const StationFileProblem& a, const StationFileProblem& b) { return a.line < b.line; });
  return read;
}

store::WriteResult WriteStationOptions(const std::filesystem::path& file,
                                       const StationOptions& options,
                                       const store::WriteStepHook& hook) {
  std::vector<IniEntry> entries;
  entries.reserve(kOptions.size());
  for (const auto& [key, member] : kOptions)
    entries.push_back({std::string(kStationSection), std::string(key),
                       std::string(options.*member ? kTrue : kFalse)});
  // The default is not written, so a file without the option stays as it was.
  if (options.pace == Pace::Device)
    entries.push_back(
        {std::string(kStationSection), std::string(kPaceKey), std::string(kPaceDevice)});
  if (!options.registry.empty()) {
    const std::string line(kLineSection);
    entries.push_back({line, std::string(kRegistryKey), options.registry});
    if (!options.stationName.empty())
      entries.push_back({line, std::string(kStationNameKey), options.stationName});
    entries.push_back(
        {line, std::string(kFailedSerialKey),
         std::string(options.discardFailedSerial ? kFailedSerialDiscard : kFailedSerialReuse)});
  }
  return store::WriteFileAtomically(file, WriteIni(std::move(entries)), hook);
}

bool StationFileNotRead(store::ReadStatus status) {
  return status == store::ReadStatus::TooLarge || status == store::ReadStatus::Unreadable ||
         status == store::ReadStatus::NotAFile;
}

StationFileWrite ReplaceStationOptions(const std::filesystem::path& file,
                                       const StationOptions& options, bool keepFirst,
                                       const store::WriteStepHook& hook) {
  StationFileWrite write;
  std::error_code error;
  if (keepFirst && std::filesystem::symlink_status(file, error).type() !=
                       std::filesystem::file_type::not_found) {
    write.keptAs = store::KeepFileAside(file, ".damaged");
    if (write.keptAs.empty()) {
      write.written.error =
          store::WriteErrorText(file, "it was not read at start and could not be kept aside");
      return write;
    }
  }
  write.written = WriteStationOptions(file, options, hook);
  return write;
}

}  // namespace kb::app
