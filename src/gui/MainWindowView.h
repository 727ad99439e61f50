#pragma once
// The real window: mirrors every control of the main window model into a
// standard Qt widget at its design place and size (WindowMirror), and hands every
// operator act back to the model. It holds no state and decides nothing of its own. Each widget's objectName is the control's name; what assistive technology
// reads is what the window shows (AccessibleNames).

#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/HcsMain.h"

namespace kb::gui {

class StationWindow;
class TimerDriver;
class WindowMirror;

class MainWindowView final : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindowView(app::TKbrn& model, QWidget* parent = nullptr);
  ~MainWindowView() override;

  [[nodiscard]] app::TKbrn& Model() { return model_; }

  // Opens the Station window (F9), or brings it to the front when it is open.
  void ShowStationWindow();
  [[nodiscard]] StationWindow* Station() const { return station_; }

  // With the simulated programmer: its window, which F7 shows again (and brings to the
  // front) after the operator has closed it. Without one F7 does nothing.
  void SetSimulatorWindow(QWidget* window);
  void ShowSimulatorWindow();

 protected:
  // The window manager's close asks the model to leave, as EXIT does: the program ends
  // (all its windows) once the model has finished, or not at all when the model
  // refuses. The window itself never just disappears.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowWorkfileHint();
  void QueueStartFocus();

  app::TKbrn& model_;
  std::unique_ptr<WindowMirror> mirror_;
  bool startFocusQueued_ = false;
  bool fittedOnShow_ = false;
  TimerDriver* timerDriver_ = nullptr;
  StationWindow* station_ = nullptr;
  QPointer<QWidget> simulator_;
};

}  // namespace kb::gui
