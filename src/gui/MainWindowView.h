#pragma once
// The real window: mirrors every control of the main window model into a
// standard Qt widget at its design place and size, and hands every operator act
// back to the model. It holds no state of its own beyond where the keyboard goes
// first. Each widget's objectName is the control's name; what assistive technology
// reads is what the window shows (AccessibleNames).

#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

#include "app/HcsMain.h"

namespace kb::gui {

class StationWindow;
class TimerDriver;

class MainWindowView final : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindowView(app::TKbrn& model, QWidget* parent = nullptr);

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
  // Escape that no control has used presses the cancel button (EXIT).
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakeWidget(controls::Control& control);
  void MirrorCommon(controls::Control& control, QWidget* widget);
  [[nodiscard]] QWidget* WidgetOf(const controls::Control& control) const;
  // Widens the controls whose texts do not fit their design widths (TextFit).
  void FitTexts();
  // Fits one control after its text or font has changed.
  void FitText(controls::Control& control, QWidget& widget);
  void ShowWorkfileHint();
  void QueueStartFocus();
  void PlaceStartFocus();

  app::TKbrn& model_;
  std::vector<std::pair<controls::Control*, QWidget*>> widgets_;
  bool startFocusPending_ = true;  // until the keyboard has its first place
  bool startFocusQueued_ = false;
  bool fittedOnShow_ = false;
  TimerDriver* timerDriver_ = nullptr;
  StationWindow* station_ = nullptr;
  QPointer<QWidget> simulator_;
};

}  // namespace kb::gui
