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
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "app/StartFocus.h"
#include "app/StationWindow.h"
#include "gui/AccessibleNames.h"
#include "gui/DecimalSpinBox.h"
#include "gui/StationWindow.h"
#include "gui/TextFit.h"
#include "gui/TimerDriver.h"
#include "gui/WidgetStyle.h"
#include "gui/WindowMirror.h"
#include "gui/WordFieldWidget.h"
#include "store/window/WorkfileControls.h"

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
  // The workfile box's hint is brought up to date whenever the box or the card count
  // changes, and again just before it is shown (an OPEN may change neither).
  ShowWorkfileHint();
  for (controls::Control* control : {static_cast<controls::Control*>(&model_.Ccdf),
                                     static_cast<controls::Control*>(&model_.Pcdn)}) {
    control->Observe([this](const controls::Control&, Property p) {
      if (p == Property::Hint || p == Property::Text || p == Property::Caption) ShowWorkfileHint();
    });
  }
  if (QWidget* box = mirror_->WidgetOf(model_.Ccdf)) box->installEventFilter(this);

  // The keyboard's first place (app::PlaceStartFocus) is looked for once each handler
  // that may have enabled it has finished, from the states it left.
  for (controls::Control* control : std::initializer_list<controls::Control*>{
           &model_.Ens0, &model_.Bfst, &model_.Bprr, &model_.Bnxt, &model_.Blst, &model_.Ccdf}) {
    control->Observe([this](const controls::Control&, Property p) {
      if (p == Property::Enabled) QueueStartFocus();
    });
  }
  model_.RGem.Observe([this](const controls::Control&, Property p) {
    if (p == Property::ItemIndex) QueueStartFocus();
  });
  QueueStartFocus();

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

void MainWindowView::QueueStartFocus() {
  if (startFocusQueued_ || model_.Focus() != nullptr) return;
  startFocusQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    startFocusQueued_ = false;
    if (model_.Focus() != nullptr) return;
    if (controls::Control* placed = app::PlaceStartFocus(model_))
      if (QWidget* widget = mirror_->WidgetOf(*placed)) widget->setFocus(Qt::OtherFocusReason);
  });
}

void MainWindowView::showEvent(QShowEvent* event) {
  // Shown for the first time, the widgets take their style's final metrics.
  if (!fittedOnShow_) {
    fittedOnShow_ = true;
    mirror_->FitTexts();
  }
  QWidget::showEvent(event);
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && watched == mirror_->WidgetOf(model_.Ccdf))
    ShowWorkfileHint();
  return QWidget::eventFilter(watched, event);
}

void MainWindowView::ShowWorkfileHint() {
  if (QWidget* box = mirror_->WidgetOf(model_.Ccdf))
    box->setToolTip(QString::fromStdString(store::WorkfileBoxHint(model_)));
}

void MainWindowView::ShowStationWindow() {
  if (station_ == nullptr) station_ = new StationWindow(model_, this);
  model_.StationForm().Open();
  station_->raise();
  station_->activateWindow();
}

void MainWindowView::SetSimulatorWindow(QWidget* window) { simulator_ = window; }

void MainWindowView::ShowSimulatorWindow() {
  if (simulator_ == nullptr) return;
  simulator_->show();
  simulator_->raise();
  simulator_->activateWindow();
}

}  // namespace kb::gui
