#include "gui/SecondaryWindow.h"

#include <QCloseEvent>
#include <vector>

#include "controls/Timer.h"
#include "gui/TimerDriver.h"
#include "gui/WidgetStyle.h"
#include "gui/WindowMirror.h"
#include "gui/WindowPlacement.h"

namespace kb::gui {

SecondaryWindow::SecondaryWindow(controls::Window& model, const controls::Clock& clock,
                                 QWidget& main, const std::vector<const SecondaryWindow*>& before)
    : QWidget(&main, Qt::Window), model_(model) {
  const auto& bounds = model_.Bounds();
  setFixedSize(bounds.width, bounds.height);
  ApplyWindowStyle(this, model_);
  // A timer has nothing to show: it is driven, as the main window's run timer is.
  std::vector<const controls::Control*> timers;
  for (controls::Control* control : model_.Controls()) {
    if (auto* timer = dynamic_cast<controls::Timer*>(control)) {
      timers.push_back(timer);
      new TimerDriver(*timer, clock, this);
    }
  }
  mirror_ = std::make_unique<WindowMirror>(model_, *this, std::move(timers));
  mirror_->FitTexts();
  std::vector<const KeepBeside*> keepers;
  keepers.reserve(before.size());
  for (const SecondaryWindow* other : before) keepers.push_back(other->keeper_);
  keeper_ = new KeepBeside(*this, main, std::move(keepers));
  const auto show = [this](controls::Property property) {
    if (property == controls::Property::Caption)
      setWindowTitle(QString::fromStdString(model_.Caption()));
    if (property == controls::Property::Visible) setVisible(model_.Shown());
  };
  model_.Observe([show](const controls::Control&, controls::Property property) { show(property); });
  show(controls::Property::Caption);
  show(controls::Property::Visible);
}

SecondaryWindow::~SecondaryWindow() {
  // The model outlives the window: nothing it changes may reach the widgets any more.
  model_.ForgetViews();
}

void SecondaryWindow::Raise() {
  if (!isVisible()) return;
  raise();
  activateWindow();
}

void SecondaryWindow::closeEvent(QCloseEvent* event) {
  model_.SetShown(false);
  QWidget::closeEvent(event);
}

}  // namespace kb::gui
