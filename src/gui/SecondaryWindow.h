#pragma once
// A window of the program beside the main one (the Station window, the simulated
// programmer's window): mirrors its window model's controls as the main window is
// mirrored (WindowMirror), drives the model's timers, shows and hides itself as the
// model says, keeps beside the main window (KeepBeside), and hands every act back to
// the model. The window manager's close hides it through the model; its keys are the
// model's, as the main window's are (Escape presses the model's cancel button).

#include <QWidget>
#include <memory>
#include <vector>

#include "controls/Clock.h"
#include "controls/Window.h"

namespace kb::gui {

class KeepBeside;
class WindowMirror;

class SecondaryWindow final : public QWidget {
  Q_OBJECT

 public:
  // `model` and `clock` outlive the window; `main` is its parent. The windows `before`
  // (made before this one, as long-lived) keep their places beside the main window.
  SecondaryWindow(controls::Window& model, const controls::Clock& clock, QWidget& main,
                  const std::vector<const SecondaryWindow*>& before = {});
  ~SecondaryWindow() override;

  [[nodiscard]] controls::Window& Model() { return model_; }
  // Brings the window to the front, when the model shows it.
  void Raise();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  controls::Window& model_;
  std::unique_ptr<WindowMirror> mirror_;
  KeepBeside* keeper_ = nullptr;  // a child of the window
};

}  // namespace kb::gui
