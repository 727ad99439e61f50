#pragma once
// The widget of the decimal SER_0 box: a spin box whose typing, arrows and clicks
// go to the model's spin edit, which decides the value.

#include <QSpinBox>

#include "controls/SpinEdit.h"

namespace kb::gui {

class DecimalSpinBox final : public QSpinBox {
  Q_OBJECT

 public:
  DecimalSpinBox(controls::SpinEdit& model, QWidget* parent);

  void stepBy(int steps) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ShowModel();

  controls::SpinEdit& model_;
};

}  // namespace kb::gui
