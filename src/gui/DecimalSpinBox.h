#pragma once
// The widget of the decimal SER_0 box: a spin box that mirrors the model's spin
// edit, its text, caret and selection. The line edit moves the caret and the selection
// as in any number box (a click, the arrow keys, Home, End, with Shift, Ctrl+A) and
// each move is told to the model; every edit (typing, Backspace, Delete, cut, paste,
// the arrows and the wheel) goes to the model, which takes it or refuses it with a beep.

#include <QSpinBox>

#include "controls/SpinEdit.h"

namespace kb::gui {

class DecimalSpinBox final : public QSpinBox {
  Q_OBJECT

 public:
  DecimalSpinBox(controls::SpinEdit& model, QWidget* parent);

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
  // Tells the model where the line edit's caret and selection are.
  void TellSelection();
  // Hands one typed character to the model at the line edit's caret and selection.
  void SendKey(char key);
  // Moves the caret or the selection in the line edit, or copies: true when `event`
  // is such a key.
  bool MoveOrCopy(const QKeyEvent& event);

  controls::SpinEdit& model_;
  bool showing_ = false;  // the widget is being set from the model: nothing to tell
};

}  // namespace kb::gui
