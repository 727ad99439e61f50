#include "gui/KeyRouter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include "gui/DecimalSpinBox.h"
#include "gui/WordFieldWidget.h"

namespace kb::gui {
namespace {

using controls::Key;

Key KeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Backspace: return Key::Backspace;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_Insert: return Key::Insert;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Enter;
    case Qt::Key_Escape: return Key::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Key::Tab;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    default: break;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (qtKey - Qt::Key_F1));
  return Key::None;
}

}  // namespace

controls::KeyEvent ModelKey(const QKeyEvent& event) {
  const auto modifiers = event.modifiers();
  controls::KeyEvent key{.shift = modifiers.testFlag(Qt::ShiftModifier),
                         .ctrl = modifiers.testFlag(Qt::ControlModifier),
                         .alt = modifiers.testFlag(Qt::AltModifier)};
  // Shift+Tab comes as Backtab, with Shift held.
  if (event.key() == Qt::Key_Backtab) key.shift = true;
  key.key = KeyOf(event.key());
  if (key.key != Key::None) return key;
  const int code = event.key();
  const bool letterOrDigit =
      (code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9);
  if (letterOrDigit && key.ctrl != key.alt) {
    key.key = Key::Character;
    key.character = static_cast<char32_t>(code);  // Qt's codes of these are their ASCII
    return key;
  }
  const QString text = event.text();
  if (text.isEmpty() || text[0].unicode() < 0x20) return key;
  key.key = Key::Character;
  key.character = text.toUcs4().value(0);
  return key;
}

KeyRouter::KeyRouter(controls::Window& model, QWidget& host,
                     std::function<QWidget*(const controls::Control&)> widgetOf,
                     std::function<controls::Control*(QObject*)> controlOf)
    : QObject(&host),
      model_(model),
      host_(host),
      widgetOf_(std::move(widgetOf)),
      controlOf_(std::move(controlOf)) {}

void KeyRouter::Watch(QWidget& widget) {
  widget.installEventFilter(this);
  for (QWidget* inner : widget.findChildren<QWidget*>()) inner->installEventFilter(this);
}

std::string KeyRouter::ClipboardText() {
  return QGuiApplication::clipboard()->text().toStdString();
}

void KeyRouter::CopyToClipboard(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void KeyRouter::MoveFocus(controls::Control& control, int item) {
  QWidget* widget = widgetOf_(control);
  if (widget == nullptr) return;
  if (item >= 0) {
    const QString name = QString::fromStdString(control.Name() + "_" + std::to_string(item));
    if (auto* inner = widget->findChild<QWidget*>(name)) widget = inner;
  }
  Qt::FocusReason reason = Qt::ShortcutFocusReason;
  if (pressing_ == Key::Tab) reason = backwards_ ? Qt::BacktabFocusReason : Qt::TabFocusReason;
  widget->setFocus(reason);
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
  // A box's open list is a window of its own inside the box: its keys (the Escape that
  // closes it too) are the list's.
  if (auto* widget = qobject_cast<QWidget*>(watched);
      widget != nullptr && widget->window() != host_.window())
    return false;
  if (event->type() == QEvent::ShortcutOverride) {
    // The key is the window's to handle when it comes as a key press.
    event->accept();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const controls::KeyEvent key = ModelKey(*static_cast<QKeyEvent*>(event));
  controls::Control* control = controlOf_(watched);
  // The operator may have moved the caret with the mouse since the last key.
  if (auto* field = qobject_cast<WordFieldWidget*>(watched)) field->TellCaret();
  for (QObject* at = watched; at != nullptr; at = at->parent()) {
    if (auto* box = qobject_cast<DecimalSpinBox*>(at)) {
      box->TellSelection();
      break;
    }
  }
  pressing_ = key.key;
  backwards_ = key.shift;
  const bool used = model_.PressKey(key, control, *this);
  pressing_ = Key::None;
  return used;
}

}  // namespace kb::gui
