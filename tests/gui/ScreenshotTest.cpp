// Pictures of the window in each language, for people to look at: the test command
// leaves them in build/screenshots/ (the README names them). The window is shown
// idle after the run has read a blank card, with the language box open beside it, the
// Station window, and the simulated programmer's window.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "gui/MainWindowView.h"
#include "gui/SecondaryWindow.h"
#include "gui/WindowLanguages.h"
#include "sim/window/SimulatorWindow.h"
#include "support/RunStory.h"

namespace kb::gui {
namespace {

using testing::kWindowLanguages;

TEST(Screenshot, TheWindowInEachLanguage) {
  const QDir dir(QStringLiteral(KEYBURN_SCREENSHOT_DIR));
  ASSERT_TRUE(dir.mkpath("."));
  for (const auto& language : kWindowLanguages) {
    kb::testing::RunStory s;
    testing::ChooseLanguage(*s, language.index);
    MainWindowView view(*s);
    view.show();
    s.RunToIdle();

    const QString window = dir.filePath(QString("keyburn-%1.png").arg(language.code));
    const QPixmap picture = view.grab();
    ASSERT_TRUE(picture.save(window)) << window.toStdString();
    EXPECT_EQ(QImage(window).size(), QSize(638, 454));

    // The language box's list, drawn under the box as it opens.
    auto* box = view.findChild<QComboBox*>("Clan");
    box->showPopup();
    QWidget* popup = box->view()->window();
    const QPixmap list = popup->grab();
    box->hidePopup();
    const QString boxFile = dir.filePath(QString("keyburn-%1-language-box.png").arg(language.code));
    ASSERT_TRUE(list.save(boxFile)) << boxFile.toStdString();

    // The Station window (F9) after one good card.
    s->Station.counters.Count(programmer::ActionEnd::Ok, programmer::Verify::Match, true);
    view.ShowStationWindow();
    const QString stationFile = dir.filePath(QString("keyburn-%1-station.png").arg(language.code));
    ASSERT_TRUE(view.Station()->grab().save(stationFile)) << stationFile.toStdString();
  }
}

// The simulated programmer's window, with the blank card in its slot.
TEST(Screenshot, TheSimulatorWindow) {
  const QDir dir(QStringLiteral(KEYBURN_SCREENSHOT_DIR));
  ASSERT_TRUE(dir.mkpath("."));
  kb::testing::RunStory s;
  sim::SimulatorWindow model(s.programmer, 2, s.clock, s.beeper);
  MainWindowView view(*s);
  view.show();
  view.SetSimulatorWindow(model);
  s.RunToIdle();
  const QString file = dir.filePath("keyburn-simulator.png");
  ASSERT_TRUE(view.Simulator()->grab().save(file)) << file.toStdString();
  EXPECT_EQ(QImage(file).size(), QSize(model.Bounds().width, model.Bounds().height));
}

}  // namespace
}  // namespace kb::gui
