// The window in a working folder of any name: the path is shown, never converted in a
// way that can fail, whatever bytes the folder's name holds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <filesystem>

#include "app/HcsMain.h"
#include "controls/VirtualClock.h"
#include "gui/MainWindowView.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"
#include "support/TempDir.h"

namespace kb::gui {
namespace {

namespace fs = std::filesystem;

TEST(AnyFolder, TheWorkfileHintShowsAFolderNamedInAnyEncoding) {
  const struct {
    const char* folder;  // the name's bytes
    const char* shown;   // as the hint shows it
  } kCases[] = {
      {"M\xC5\xB1hely 1", "Műhely 1"},                       // UTF-8
      {"M\xFBhely 1", "Műhely 1"},                           // Latin-2, shown as Windows-1250
      {"Schl\xC3\xBCssel \xF0\x9F\x94\x91", "Schlüssel 🔑"},  // beyond the BMP
  };
  for (const auto& c : kCases) {
    kb::testing::TempDir base;
    const fs::path dir = base.Path() / c.folder;
    fs::create_directory(dir);
    controls::VirtualClock clock;
    controls::CountingBeeper beeper;
    sim::SimulatedProgrammer programmer(clock);
    sim::SimulatedSerialDevice port(programmer);
    app::TKbrn kbrn(app::Host{clock, beeper, port, dir, [] {}});
    ASSERT_TRUE(fs::exists(dir / "Newfile.kbw")) << c.shown;

    MainWindowView view(kbrn);
    auto* box = view.findChild<QComboBox*>("Ccdf");
    QHelpEvent show(QEvent::ToolTip, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(box, &show);
    EXPECT_TRUE(box->toolTip().endsWith(QString::fromUtf8(c.shown) + "/Newfile.kbw"))
        << box->toolTip().toStdString();
  }
}

}  // namespace
}  // namespace kb::gui
