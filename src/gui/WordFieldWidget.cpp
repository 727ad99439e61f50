#include "gui/WordFieldWidget.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace kb::gui {

WordFieldWidget::WordFieldWidget(controls::Edit& model, QWidget* parent)
    : QLineEdit(parent), model_(model) {
  setDragEnabled(false);
  setAcceptDrops(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  // A mouse drag or double click would select text, which typing could replace.
  connect(this, &QLineEdit::selectionChanged, this, [this] {
    if (hasSelectedText()) {
      const int caret = cursorPosition();
      deselect();
      setCursorPosition(caret);
    }
  });
  model_.Observe([this](const controls::Control&, controls::Property property) {
    if (property == controls::Property::Text || property == controls::Property::Caret ||
        property == controls::Property::MaxLength)
      ShowModel();
  });
  ShowModel();
}

void WordFieldWidget::ShowModel() {
  setMaxLength(model_.MaxLength() > 0 ? model_.MaxLength() : 32767);
  const QString text = QString::fromStdString(model_.Text());
  if (this->text() != text) setText(text);
  setCursorPosition(model_.Caret());
}

void WordFieldWidget::SendKey(char key) {
  model_.SetCaret(cursorPosition());
  model_.TypeKey(key);
  ShowModel();
}

void WordFieldWidget::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left: cursorBackward(false); return;
    case Qt::Key_Right: cursorForward(false); return;
    case Qt::Key_Home: home(false); return;
    case Qt::Key_End: end(false); return;
    case Qt::Key_Delete: return;  // no forward delete in a word field
    case Qt::Key_Backspace: SendKey(controls::kBackspace); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: SendKey('\r'); return;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: event->ignore(); return;  // the window's cancel button and focus
    default: break;
  }
  const QString text = event->text();
  if (text.size() != 1 || text[0].unicode() > 0x7F) {
    // Function keys and the like carry no character; letters outside ASCII are
    // never hexadecimal digits and are refused like any other non-digit.
    if (!text.isEmpty())
      SendKey('?');
    else
      event->ignore();
    return;
  }
  SendKey(static_cast<char>(text[0].unicode()));
}

void WordFieldWidget::inputMethodEvent(QInputMethodEvent* event) {
  for (const QChar c : event->commitString())
    SendKey(c.unicode() <= 0x7F ? static_cast<char>(c.unicode()) : '?');
  event->accept();
}

}  // namespace kb::gui
