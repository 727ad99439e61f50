#pragma once
// Mirrors a window model's controls into standard Qt widgets on a host widget: each
// where the model's text fit places it (controls/TextFit), with the control's texts,
// states, font and colour, kept up to date as the model changes, and every operator
// act handed back to the control. Every key goes to the window model (KeyRouter), which
// says what it does, Tab order and access keys included. Each widget's objectName is
// its control's name. Every window of the program is mirrored this way.

#include <QWidget>
#include <utility>
#include <vector>

#include "controls/TextFit.h"
#include "controls/Window.h"

namespace kb::gui {

class KeyRouter;

class WindowMirror {
 public:
  // Every control of `model` but those in `skip` (a control with nothing to show, such
  // as a timer) gets its widget on `host`.
  WindowMirror(controls::Window& model, QWidget& host,
               std::vector<const controls::Control*> skip = {});

  [[nodiscard]] QWidget* WidgetOf(const controls::Control& control) const;
  [[nodiscard]] const std::vector<std::pair<controls::Control*, QWidget*>>& Widgets() const {
    return widgets_;
  }

  // Places every control and gives it its face as the model's text fit answers.
  void FitTexts();
  // Fits one control after its text or font has changed.
  void FitText(controls::Control& control, QWidget& widget);

  // The control `object` (or the widget it sits in) mirrors; null for the window.
  [[nodiscard]] controls::Control* ControlOf(QObject* object) const;

 private:
  QWidget* MakeWidget(controls::Control& control);
  void MirrorCommon(controls::Control& control, QWidget* widget);
  // The window as the text fit sees it: design rectangles, labels as sized.
  [[nodiscard]] controls::FitWindow FitWindow() const;
  [[nodiscard]] controls::MeasureText Measuring() const;
  void Place(const std::vector<controls::FittedControl>& fitted) const;

  controls::Window& model_;
  QWidget& host_;
  std::vector<std::pair<controls::Control*, QWidget*>> widgets_;
  KeyRouter* keys_ = nullptr;  // owned by the host
};

}  // namespace kb::gui
