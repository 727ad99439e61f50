#pragma once
// The widget of one word field. Every key goes to the model's key handling
// (controls::Edit::PressKey, through the window's KeyRouter) together with the caret
// position, never straight into the widget; the widget then shows whatever text and
// caret the model holds. Paste, cut, drag and
// drop, forward delete and typing over a selection are not possible: the field
// never holds a selection.

#include <QLineEdit>

#include "controls/Edit.h"

namespace kb::gui {

class WordFieldWidget final : public QLineEdit {
  Q_OBJECT

 public:
  WordFieldWidget(controls::Edit& model, QWidget* parent);

  // Tells the model where the caret is (a click may have moved it).
  void TellCaret();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  void ShowModel();

  controls::Edit& model_;
};

}  // namespace kb::gui
