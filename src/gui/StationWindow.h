#pragma once
// The Station window's view: mirrors the model's Station window (app::StationWindow:
// the station's options and this session's counters) as the main window is mirrored,
// shows and hides itself as the model says, and hands every act back to it.

#include <QWidget>
#include <filesystem>
#include <memory>

#include "app/HcsMain.h"

namespace kb::gui {

class WindowMirror;

class StationWindow final : public QWidget {
  Q_OBJECT

 public:
  explicit StationWindow(app::TKbrn& model, QWidget* parent = nullptr);
  ~StationWindow() override;

  // The file the options are written to: Keyburn.ini in the working directory.
  [[nodiscard]] std::filesystem::path SettingsFile() const;

 protected:
  // The window manager's close hides the window, as its close button does.
  void closeEvent(QCloseEvent* event) override;

 private:
  app::TKbrn& model_;
  std::unique_ptr<WindowMirror> mirror_;
};

}  // namespace kb::gui
