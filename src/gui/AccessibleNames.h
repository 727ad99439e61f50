#pragma once
// What assistive technology reads for the controls. Buttons, check boxes, radio
// items, labels and panels are read by their own text, as Qt does by itself; a
// combo box or spin box by its value, with the label above it as its label. Only
// the word fields need a name made here: the digit or word beside them says little
// alone, so they are named by everything the window shows around them, in the
// current language ("SER_0, DATA TO PROGRAM", "Key1 word 2, DATA TO PROGRAM").

#include <QString>
#include <string_view>

class QWidget;

namespace kb::app {
class TKbrn;
}

namespace kb::gui {

// The name of a word field from the captions the model shows now; empty for a
// control that is read by its own text or its label.
[[nodiscard]] QString AccessibleNameOf(const app::TKbrn& model, std::string_view control);

// Makes each caption the label of the control it names (the first control, where
// one label names a row in both columns), names the word fields and keeps their
// names up to date when the captions or the language change. `window` holds the
// widgets, each under its control's name.
void LinkCaptions(app::TKbrn& model, QWidget& window);

}  // namespace kb::gui
