#include "gui/ApplicationSetup.h"

#include <QGuiApplication>

namespace kb::gui {

void SetUpApplication() { QGuiApplication::setApplicationName("Keyburn"); }

}  // namespace kb::gui
