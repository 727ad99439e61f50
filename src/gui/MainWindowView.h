#pragma once
// The real window: mirrors every control of the main window model into a
// standard Qt widget at its design place and size (WindowMirror), and hands every
// operator act back to the model. It holds no state and decides nothing of its own. Each widget's objectName is the control's name; what assistive technology
// reads is what the window shows (AccessibleNames).

#include <QWidget>
#include <memory>

#include "app/HcsMain.h"

namespace kb::gui {

class SecondaryWindow;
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
  [[nodiscard]] SecondaryWindow* Station() const { return station_; }

  // With the simulated programmer: its window's model, mirrored beside this window; F7
  // shows it again (and brings it to the front) after the operator has closed it.
  // Without one F7 does nothing.
  void SetSimulatorWindow(controls::Window& model);
  void ShowSimulatorWindow();
  [[nodiscard]] SecondaryWindow* Simulator() const { return simulator_; }

 protected:
  // The window manager's close asks the model to leave, as EXIT does: the program ends
  // (all its windows) once the model has finished, or not at all when the model
  // refuses. The window itself never just disappears.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  app::TKbrn& model_;
  std::unique_ptr<WindowMirror> mirror_;
  bool fittedOnShow_ = false;
  TimerDriver* timerDriver_ = nullptr;
  SecondaryWindow* station_ = nullptr;
  SecondaryWindow* simulator_ = nullptr;
};

}  // namespace kb::gui
