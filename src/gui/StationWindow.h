#pragma once
// The Station window: the production station's options, each written to
// Keyburn.ini as soon as it is changed, and this session's counters. It follows the
// main window's language; F9 in the main window opens it. Like the main window's
// view it holds no state of its own: the options and counters live in the model.

#include <QWidget>
#include <filesystem>

#include "app/HcsMain.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kb::gui {

class StationWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit StationWindow(app::TKbrn& model, QWidget* parent = nullptr);

  // The file the options are written to: Keyburn.ini in the working directory.
  [[nodiscard]] std::filesystem::path SettingsFile() const;

 private:
  void ShowTexts();
  void ShowOptions();
  void ShowCounters();
  void OptionClicked();

  app::TKbrn& model_;
  QCheckBox* advanceSerial_ = nullptr;
  QCheckBox* autoProgram_ = nullptr;
  QCheckBox* refuseRecordedSerial_ = nullptr;
  QCheckBox* journal_ = nullptr;
  QGroupBox* counters_ = nullptr;
  QLabel* good_ = nullptr;
  QLabel* failed_ = nullptr;
  QLabel* mismatches_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace kb::gui
