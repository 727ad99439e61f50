#include "gui/ExitSignals.h"

namespace kb::gui {

// A Windows program with a window receives no termination signals: it is asked to end
// through its window (the close event), which takes the same exit path.
ExitSignals::ExitSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {}

ExitSignals::~ExitSignals() = default;

}  // namespace kb::gui
