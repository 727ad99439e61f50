#pragma once
// The widget of the decimal SER_0 box: a spin box that mirrors the model's spin
// edit, its text, caret and selection. A click moves the caret and the selection and
// is told to the model; every key (controls::SpinEdit::PressKey, through the window's
// KeyRouter), the arrows and the wheel go to the model, which takes them or refuses
// them with a beep.

#include <QSpinBox>

#include "controls/SpinEdit.h"

namespace kb::gui {

class DecimalSpinBox final : public QSpinBox {
  Q_OBJECT

 public:
  DecimalSpinBox(controls::SpinEdit& model, QWidget* parent);

  // Tells the model where the line edit's caret and selection are.
  void TellSelection();

  void stepBy(int steps) override;
  // The arrows are enabled where the model would take the step.
  [[nodiscard]] StepEnabled stepEnabled() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ShowModel();

  controls::SpinEdit& model_;
  bool showing_ = false;  // the widget is being set from the model: nothing to tell
};

}  // namespace kb::gui
