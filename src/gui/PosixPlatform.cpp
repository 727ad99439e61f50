#include "gui/PosixPlatform.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <iostream>

#include "store/WorkfileExport.h"

namespace kb::gui {

std::filesystem::path PosixPlatform::HomeFolder() const {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  return QFile::encodeName(QDir::homePath()).toStdString();
}

std::error_code PosixPlatform::Out(std::string_view bytes) {
  return store::WriteToStandardOutput(bytes);
}

std::ostream& PosixPlatform::Err() { return std::cerr; }

}  // namespace kb::gui
