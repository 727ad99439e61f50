#pragma once
// The real window: mirrors every control of the main window model into a
// standard Qt widget at its design place and size, and hands every operator act
// back to the model. It holds no state of its own. Each widget's objectName is the
// control's name; its accessible name says what it is.

#include <QWidget>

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

 private:
  QWidget* MakeWidget(controls::Control& control);
  void MirrorCommon(controls::Control& control, QWidget* widget);

  app::TKbrn& model_;
  TimerDriver* timerDriver_ = nullptr;
  StationWindow* station_ = nullptr;
};

// The accessible name of a control: the label an operator reads beside it.
[[nodiscard]] QString AccessibleNameOf(const std::string& controlName);

}  // namespace kb::gui
