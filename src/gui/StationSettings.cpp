#include "gui/StationSettings.h"

#include <QSettings>
#include <string>

namespace kb::gui {
namespace {

QString Key(std::string_view key) {
  return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

std::filesystem::path StationSettingsFile(const std::filesystem::path& workDir) {
  return workDir / std::string(app::kStationFileName);
}

QString StationSettingsPath(const std::filesystem::path& workDir) {
  return QString::fromStdWString(StationSettingsFile(workDir).wstring());
}

app::StationOptions ReadStationOptions(const QString& path) {
  const QSettings file(path, QSettings::IniFormat);
  const app::StationOptions defaults;
  app::StationOptions options;
  options.advanceSerial = file.value(Key(app::kAdvanceSerialKey), defaults.advanceSerial).toBool();
  options.autoProgram = file.value(Key(app::kAutoProgramKey), defaults.autoProgram).toBool();
  options.refuseRecordedSerial =
      file.value(Key(app::kRefuseRecordedSerialKey), defaults.refuseRecordedSerial).toBool();
  options.journal = file.value(Key(app::kJournalKey), defaults.journal).toBool();
  return options;
}

bool WriteStationOptions(const QString& path, const app::StationOptions& options) {
  QSettings file(path, QSettings::IniFormat);
  file.setValue(Key(app::kAdvanceSerialKey), options.advanceSerial);
  file.setValue(Key(app::kAutoProgramKey), options.autoProgram);
  file.setValue(Key(app::kRefuseRecordedSerialKey), options.refuseRecordedSerial);
  file.setValue(Key(app::kJournalKey), options.journal);
  file.sync();
  return file.status() == QSettings::NoError;
}

}  // namespace kb::gui
