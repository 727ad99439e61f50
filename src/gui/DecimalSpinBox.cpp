#include "gui/DecimalSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kb::gui {

DecimalSpinBox::DecimalSpinBox(controls::SpinEdit& model, QWidget* parent)
    : QSpinBox(parent), model_(model) {
  setRange(model_.MinValue(), model_.MaxValue());
  setContextMenuPolicy(Qt::NoContextMenu);
  lineEdit()->setMaxLength(model_.MaxLength() > 0 ? model_.MaxLength() : 32767);
  model_.Observe([this](const controls::Control&, controls::Property p) {
    if (p == controls::Property::Text || p == controls::Property::Value ||
        p == controls::Property::Limits || p == controls::Property::Caret)
      ShowModel();
  });
  ShowModel();
}

void DecimalSpinBox::ShowModel() {
  const QSignalBlocker block(this);
  setRange(model_.MinValue(), model_.MaxValue());
  setValue(model_.Value());
  const QString text = QString::fromStdString(model_.Text());
  if (lineEdit()->text() != text) lineEdit()->setText(text);
  lineEdit()->setCursorPosition(model_.Caret());
}

void DecimalSpinBox::stepBy(int steps) {
  model_.OperatorSetText(std::to_string(model_.Value() + steps));
  ShowModel();
}

void DecimalSpinBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up: stepBy(1); return;
    case Qt::Key_Down: stepBy(-1); return;
    case Qt::Key_Left: lineEdit()->cursorBackward(false); return;
    case Qt::Key_Right: lineEdit()->cursorForward(false); return;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: event->ignore(); return;
    default: break;
  }
  char key = 0;
  if (event->key() == Qt::Key_Backspace)
    key = 8;
  else if (event->text().size() == 1 && event->text()[0].unicode() <= 0x7F)
    key = static_cast<char>(event->text()[0].unicode());
  if (key == 0) {
    event->ignore();
    return;
  }
  model_.SetCaret(lineEdit()->cursorPosition());
  model_.TypeKey(key);
  ShowModel();
}

void DecimalSpinBox::mousePressEvent(QMouseEvent* event) {
  model_.Click();
  QSpinBox::mousePressEvent(event);
}

}  // namespace kb::gui
