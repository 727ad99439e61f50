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

void WordFieldWidget::TellCaret() { model_.SetCaret(cursorPosition()); }

void WordFieldWidget::keyPressEvent(QKeyEvent* event) {
  // Every key went to the window model first (KeyRouter); what it left is the
  // window's, never the line edit's own editing.
  event->ignore();
}

void WordFieldWidget::inputMethodEvent(QInputMethodEvent* event) {
  TellCaret();
  for (const char32_t c : event->commitString().toUcs4())
    model_.PressKey({.key = controls::Key::Character, .character = c});
  event->accept();
}

}  // namespace kb::gui
