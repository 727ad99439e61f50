#pragma once
// Keyburn.ini, the station's options file, read and written through QSettings in
// INI format. A missing file or key gives the option's default; a change is written
// to the file at once.

#include <QString>
#include <filesystem>

#include "app/StationOptions.h"

namespace kb::gui {

// Keyburn.ini in the working directory `workDir`.
[[nodiscard]] std::filesystem::path StationSettingsFile(const std::filesystem::path& workDir);
// The same file, named as QSettings takes it.
[[nodiscard]] QString StationSettingsPath(const std::filesystem::path& workDir);

[[nodiscard]] app::StationOptions ReadStationOptions(const QString& path);

// Writes every option; returns false when the file could not be written.
[[nodiscard]] bool WriteStationOptions(const QString& path, const app::StationOptions& options);

}  // namespace kb::gui
