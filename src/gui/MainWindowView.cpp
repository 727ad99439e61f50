#include "gui/MainWindowView.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/StationWindow.h"
#include "gui/AccessibleNames.h"
#include "gui/DecimalSpinBox.h"
#include "gui/SecondaryWindow.h"
#include "gui/TextFit.h"
#include "gui/TimerDriver.h"
#include "gui/WidgetStyle.h"
#include "gui/WindowMirror.h"
#include "gui/WordFieldWidget.h"

namespace kb::gui {
namespace {

using controls::Property;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

MainWindowView::MainWindowView(app::TKbrn& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  setObjectName(Q(model_.Name()));
  const auto& bounds = model_.Bounds();
  move(bounds.left, bounds.top);
  setFixedSize(bounds.width, bounds.height);
  ApplyWindowStyle(this, model_);
  auto showCaption = [this] { setWindowTitle(Q(model_.Caption())); };
  model_.Observe([showCaption](const controls::Control&, Property p) {
    if (p == Property::Caption) showCaption();
  });
  showCaption();

  mirror_ = std::make_unique<WindowMirror>(model_, *this,
                                           std::vector<const controls::Control*>{&model_.Tsht});
  LinkCaptions(model_, *this);
  mirror_->FitTexts();
  // The keyboard goes where the model moves it (the start focus).
  auto followFocus = [this] {
    if (model_.FocusRequested() && model_.Focus() != nullptr)
      if (QWidget* widget = mirror_->WidgetOf(*model_.Focus()))
        widget->setFocus(Qt::OtherFocusReason);
  };
  model_.Observe([followFocus](const controls::Control&, Property p) {
    if (p == Property::FocusRequest) followFocus();
  });
  followFocus();

  // The model's F9 and F7 show these windows.
  model_.OnShowStationWindow = [this] { ShowStationWindow(); };
  model_.OnShowSimulatorWindow = [this] { ShowSimulatorWindow(); };

  timerDriver_ = new TimerDriver(model_.Tsht, model_.GetClock(), this);
}

MainWindowView::~MainWindowView() {
  model_.OnShowStationWindow = nullptr;
  model_.OnShowSimulatorWindow = nullptr;
}

void MainWindowView::closeEvent(QCloseEvent* event) {
  event->ignore();
  model_.RequestExit();
}

void MainWindowView::showEvent(QShowEvent* event) {
  // Shown for the first time, the widgets take their style's final metrics.
  if (!fittedOnShow_) {
    fittedOnShow_ = true;
    mirror_->FitTexts();
  }
  QWidget::showEvent(event);
}

namespace {

// The secondary window made already, if there is one, whose place a new one leaves free.
std::vector<const SecondaryWindow*> Made(const SecondaryWindow* window) {
  if (window == nullptr) return {};
  return {window};
}

}  // namespace

void MainWindowView::ShowStationWindow() {
  if (station_ == nullptr)
    station_ =
        new SecondaryWindow(model_.StationForm(), model_.GetClock(), *this, Made(simulator_));
  model_.StationForm().Open();
  station_->Raise();
}

void MainWindowView::SetSimulatorWindow(controls::Window& model) {
  simulator_ = new SecondaryWindow(model, model_.GetClock(), *this, Made(station_));
}

void MainWindowView::ShowSimulatorWindow() {
  if (simulator_ == nullptr) return;
  simulator_->Model().SetShown(true);
  simulator_->Raise();
}

}  // namespace kb::gui
