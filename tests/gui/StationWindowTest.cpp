// The Station window: F9 opens it, a ticked option reaches the model and Keyburn.ini
// at once, its texts follow the window's language, and the counters follow the run.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/StationOptions.h"
#include "app/StationWindow.h"
#include "gui/MainWindowView.h"
#include "gui/SecondaryWindow.h"
#include "gui/WidgetStyle.h"
#include "support/TestWindow.h"
#include "texts/Notices.h"

namespace kb::gui {
namespace {

using testing::TestWindow;

TEST(StationWindow, F8AcknowledgesAStoppedBatch) {
  TestWindow w;
  MainWindowView view(*w);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  w->Station.autoStop.cause = texts::StopCause::VerifyMismatch;
  w->Station.autoStop.detail = "0042 1234";
  QTest::keyClick(&view, Qt::Key_F8);
  EXPECT_FALSE(w->Station.autoStop.Stopped());
}

TEST(StationWindow, F9OpensItAndAnOptionIsWrittenAtOnce) {
  TestWindow w;
  MainWindowView view(*w);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  QTest::keyClick(&view, Qt::Key_F9);
  SecondaryWindow* station = view.Station();
  ASSERT_NE(station, nullptr);
  EXPECT_TRUE(station->isVisible());

  const std::filesystem::path ini = app::StationOptionsFile(w->GetHost().workDir);
  EXPECT_EQ(ini, w.dir.Path() / "Keyburn.ini");
  EXPECT_EQ(app::ReadStationOptions(ini).options, app::StationOptions{});  // no file: defaults
  auto* advance = station->findChild<QCheckBox*>("StationAdvanceSerial");
  auto* journal = station->findChild<QCheckBox*>("StationJournal");
  ASSERT_NE(advance, nullptr);
  EXPECT_FALSE(advance->isChecked());
  EXPECT_TRUE(journal->isChecked());
  advance->click();
  journal->click();
  EXPECT_TRUE(w->Station.options.advanceSerial);
  EXPECT_FALSE(w->Station.options.journal);
  EXPECT_EQ(app::ReadStationOptions(ini).options,
            (app::StationOptions{.advanceSerial = true, .journal = false}));
}

// An option's access key toggles it, as a click does, and writes it at once.
TEST(StationWindow, AnOptionsAccessKeyTogglesIt) {
  TestWindow w;
  MainWindowView view(*w);
  view.ShowStationWindow();
  SecondaryWindow* station = view.Station();
  auto* advance = station->findChild<QCheckBox*>("StationAdvanceSerial");  // &Advance
  QTest::keyClick(advance, Qt::Key_A, Qt::AltModifier);
  EXPECT_TRUE(advance->isChecked());
  EXPECT_TRUE(w->Station.options.advanceSerial);
  EXPECT_TRUE(
      app::ReadStationOptions(app::StationOptionsFile(w->GetHost().workDir)).options.advanceSerial);
  QTest::keyClick(advance, Qt::Key_A, Qt::AltModifier);
  EXPECT_FALSE(w->Station.options.advanceSerial);
}

TEST(StationWindow, SpeaksTheWindowsLanguageAndCountsTheSession) {
  TestWindow w;
  QWidget main;
  SecondaryWindow station(w->StationForm(), w->GetClock(), main);
  auto* advance = station.findChild<QCheckBox*>("StationAdvanceSerial");
  EXPECT_EQ(advance->text(), QString("&Advance SER_0 after each card"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(advance)->text(QAccessible::Name),
            QString("Advance SER_0 after each card"));
  EXPECT_FALSE(advance->toolTip().isEmpty());
  w->Clan.SetItemIndex(2);
  EXPECT_EQ(station.windowTitle(), QString("Station"));
  EXPECT_EQ(station.findChild<QPushButton*>("StationClose")->text(),
            QString::fromUtf8("&Schließen"));
  EXPECT_EQ(station.findChild<QGroupBox*>("StationCounters")->title(), QString("Diese Sitzung"));

  using programmer::ActionEnd;
  using programmer::Verify;
  w->Station.counters.Count(ActionEnd::Ok, Verify::Match, true);
  w->Station.counters.Count(ActionEnd::Ok, Verify::Mismatch, true);
  auto* good = station.findChild<QLabel*>("StationGood");
  EXPECT_EQ(good->text(), QString("Gut: 1"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(good)->text(QAccessible::Name),
            QString("Gut: 1"));
  EXPECT_EQ(station.findChild<QLabel*>("StationFailed")->text(), QString("Fehlerhaft: 1"));
  EXPECT_EQ(station.findChild<QLabel*>("StationMismatches")->text(),
            QString::fromUtf8("Prüffehler: 1"));
}

TEST(StationWindow, TheStationsNoticesFitTheMessagePanel) {
  TestWindow w;
  const QFontMetrics metrics(ToQFont(w->Pmsg.GetFont()));
  const int room = w->Pmsg.Bounds().width - 4;  // the sunken frame takes two pixels a side
  for (const texts::Notice notice :
       {texts::Notice::VerifyError, texts::Notice::SerialRecorded, texts::Notice::BlankCardWanted,
        texts::Notice::NoSerialAbove}) {
    for (const auto language :
         {texts::Language::English, texts::Language::Hungarian, texts::Language::German}) {
      const auto text = texts::NoticeText(notice, language);
      // An empty text has no width and would pass the check below, so it is ruled out first.
      ASSERT_FALSE(text.empty()) << static_cast<char>(notice);
      // The length is passed along, so the text needs no terminator. It is decoded from UTF-8
      // before measuring, as an accented letter takes several bytes but is one glyph.
      EXPECT_LE(metrics.horizontalAdvance(
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))),
                room)
          << text;
    }
  }
}

}  // namespace
}  // namespace kb::gui
