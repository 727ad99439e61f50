#include "gui/StationWindow.h"

#include <QCloseEvent>

#include "app/StationOptions.h"
#include "app/StationWindow.h"
#include "gui/WidgetStyle.h"
#include "gui/WindowMirror.h"

namespace kb::gui {

StationWindow::StationWindow(app::TKbrn& model, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model) {
  app::StationWindow& station = model_.StationForm();
  const auto& bounds = station.Bounds();
  setFixedSize(bounds.width, bounds.height);
  ApplyWindowStyle(this, station);
  mirror_ = std::make_unique<WindowMirror>(station, *this);
  mirror_->FitTexts();
  const auto show = [this, &station](controls::Property property) {
    if (property == controls::Property::Caption)
      setWindowTitle(QString::fromStdString(station.Caption()));
    if (property == controls::Property::Visible) setVisible(station.Shown());
  };
  station.Observe(
      [show](const controls::Control&, controls::Property property) { show(property); });
  show(controls::Property::Caption);
  show(controls::Property::Visible);
}

StationWindow::~StationWindow() = default;

std::filesystem::path StationWindow::SettingsFile() const {
  return app::StationOptionsFile(model_.GetHost().workDir);
}

void StationWindow::closeEvent(QCloseEvent* event) {
  model_.StationForm().SetShown(false);
  QWidget::closeEvent(event);
}

}  // namespace kb::gui
