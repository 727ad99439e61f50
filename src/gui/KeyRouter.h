#pragma once
// Hands every key pressed in a mirrored window to the window model: each Qt key event
// is translated into the model's key event (ModelKey) and given to
// controls::Window::PressKey with the control the keyboard is at; a key the model uses
// goes no further. The router also does what the model asks of the view for its keys:
// the clipboard and moving the keyboard to a control.
//
// Qt's own shortcuts (the buttons' access keys) never see the window's keys: the
// router claims each key before the shortcut map, so that access keys, Escape and the
// model's shortcuts are the model's alone.

#include <QObject>
#include <functional>

#include "controls/KeyEvent.h"
#include "controls/KeyHost.h"
#include "controls/Window.h"

class QKeyEvent;
class QWidget;

namespace kb::gui {

// The model's key event for a Qt key event.
[[nodiscard]] controls::KeyEvent ModelKey(const QKeyEvent& event);

class KeyRouter final : public QObject, public controls::KeyHost {
 public:
  // `widgetOf` finds the widget mirroring a control; `controlOf` the control a widget
  // (or a widget inside it) mirrors, null for the window itself.
  KeyRouter(controls::Window& model, QWidget& host,
            std::function<QWidget*(const controls::Control&)> widgetOf,
            std::function<controls::Control*(QObject*)> controlOf);

  // Watches `widget` and every widget inside it.
  void Watch(QWidget& widget);

  [[nodiscard]] std::string ClipboardText() override;
  void CopyToClipboard(const std::string& text) override;
  void MoveFocus(controls::Control& control, int item) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  controls::Window& model_;
  QWidget& host_;
  std::function<QWidget*(const controls::Control&)> widgetOf_;
  std::function<controls::Control*(QObject*)> controlOf_;
  controls::Key pressing_ = controls::Key::None;  // the key being handled
  bool backwards_ = false;
};

}  // namespace kb::gui
