// Program entry: the Qt application, the main window model and its view.
#include <QApplication>
#include <filesystem>

#include "app/HcsMain.h"
#include "controls/SystemClock.h"
#include "gui/MainWindowView.h"
#include "gui/QtBeeper.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Keyburn");
  QApplication::setApplicationDisplayName("Keyburn");

  kb::controls::SystemClock clock;
  kb::gui::QtBeeper beeper;
  kb::app::TKbrn kbrn(kb::app::Host{clock, beeper, std::filesystem::current_path(),
                                    [] { QCoreApplication::quit(); }});
  kb::gui::MainWindowView view(kbrn);
  view.show();
  return QApplication::exec();
}
