#include "gui/DecimalSpinBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace kb::gui {

DecimalSpinBox::DecimalSpinBox(controls::SpinEdit& model, QWidget* parent)
    : QSpinBox(parent), model_(model) {
  setRange(model_.MinValue(), model_.MaxValue());
  // The menu's undo, paste and delete would change the text behind the model's back.
  setContextMenuPolicy(Qt::NoContextMenu);
  lineEdit()->setMaxLength(model_.MaxLength() > 0 ? model_.MaxLength() : 32767);
  lineEdit()->installEventFilter(this);
  connect(lineEdit(), &QLineEdit::cursorPositionChanged, this, [this] { TellSelection(); });
  connect(lineEdit(), &QLineEdit::selectionChanged, this, [this] { TellSelection(); });
  model_.Observe([this](const controls::Control&, controls::Property p) {
    if (p == controls::Property::Text || p == controls::Property::Value ||
        p == controls::Property::Limits || p == controls::Property::Caret)
      ShowModel();
  });
  ShowModel();
}

void DecimalSpinBox::ShowModel() {
  const QSignalBlocker block(this);
  const bool wasShowing = showing_;
  showing_ = true;
  setRange(model_.MinValue(), model_.MaxValue());
  setValue(model_.Value());  // what assistive technology reads as the box's value
  QLineEdit* edit = lineEdit();
  const QString text = QString::fromStdString(model_.Text());
  if (edit->text() != text) edit->setText(text);
  if (model_.Anchor() == model_.Caret())
    edit->setCursorPosition(model_.Caret());
  else
    edit->setSelection(model_.Anchor(), model_.Caret() - model_.Anchor());
  update();  // the arrows follow what the model would take
  showing_ = wasShowing;
}

void DecimalSpinBox::TellSelection() {
  const QLineEdit* edit = lineEdit();
  // The spin box may put a text of its own into the line edit for a moment (as the
  // keyboard leaves); its places mean nothing to the model.
  if (showing_ || edit->text() != QString::fromStdString(model_.Text())) return;
  const int caret = edit->cursorPosition();
  int anchor = caret;
  if (edit->hasSelectedText())
    anchor = caret == edit->selectionStart() ? edit->selectionEnd() : edit->selectionStart();
  model_.Select(anchor, caret);
}

void DecimalSpinBox::stepBy(int steps) {
  model_.Step(steps);
  ShowModel();
}

QAbstractSpinBox::StepEnabled DecimalSpinBox::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (model_.CanStep(1)) enabled |= StepUpEnabled;
  if (model_.CanStep(-1)) enabled |= StepDownEnabled;
  return enabled;
}

void DecimalSpinBox::keyPressEvent(QKeyEvent* event) {
  // Every key went to the window model first (KeyRouter); what it left is the
  // window's, never the spin box's own.
  event->ignore();
}

void DecimalSpinBox::inputMethodEvent(QInputMethodEvent* event) {
  TellSelection();
  for (const char32_t c : event->commitString().toUcs4()) {
    if (c >= 0x20) model_.TypeKey(c <= 0x7F ? static_cast<char>(c) : '?');
  }
  ShowModel();
  event->accept();
}

bool DecimalSpinBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit()) {
    if (event->type() == QEvent::MouseButtonPress) {
      model_.Click();  // the line edit then puts the caret where the click was
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
      // The X11 selection pasted with the middle button goes through the model too.
      const QClipboard* clipboard = QGuiApplication::clipboard();
      if (clipboard->supportsSelection()) {
        TellSelection();
        model_.Paste(clipboard->text(QClipboard::Selection).toStdString());
        ShowModel();
      }
      return true;
    }
  }
  return QSpinBox::eventFilter(watched, event);
}

void DecimalSpinBox::mousePressEvent(QMouseEvent* event) {
  model_.Click();
  QSpinBox::mousePressEvent(event);
}

void DecimalSpinBox::focusInEvent(QFocusEvent* event) {
  // Tab selects the whole number (the line edit tells the model), so that typing
  // replaces it.
  QSpinBox::focusInEvent(event);
  TellSelection();
}

void DecimalSpinBox::focusOutEvent(QFocusEvent* event) {
  // The spin box writes a number of its own as the keyboard leaves (a cleared box
  // would show its last value again): the text stays the model's.
  QSpinBox::focusOutEvent(event);
  ShowModel();
}

}  // namespace kb::gui
