#pragma once
// Losing the display: the X server or the Wayland compositor ends while Keyburn runs.
// Qt then ends the program from inside its event loop: the X11 platform warns "The X11
// connection broke ..." and calls exit(), the Wayland platform says "The Wayland
// connection broke ..." and ends it likewise. A card being written would be programmed
// but never recorded, and the settings never written. That message, which passes
// through Qt's message handler just before the end, is the only word of the loss that
// reaches the program: DisplayLoss watches for it and hands the model over at once, so
// that it leaves without a view (app::LeaveWithoutDisplay) before Qt can end anything.
// The program then ends there and never returns into Qt.

#include <functional>
#include <string_view>

namespace kb::app {
class TKbrn;
}
namespace kb::sim {
class SimulatedProgrammer;
}

namespace kb::gui {

class DisplayLoss {
 public:
  // Installs the message handler: every message of Qt's goes on as before, and when one
  // says that the display is gone, `onLost` runs (once, on the window's thread, from
  // inside Qt's event loop). Only one instance may exist at a time.
  explicit DisplayLoss(std::function<void()> onLost);
  ~DisplayLoss();
  DisplayLoss(const DisplayLoss&) = delete;
  DisplayLoss& operator=(const DisplayLoss&) = delete;
};

// Whether a message of Qt's says that the connection to the display is gone.
[[nodiscard]] bool SaysDisplayLost(std::string_view message);

// The Linux program's answer to a lost display: lets go of the simulator window (when
// there is one) and leaves without a view, waiting for the run's ticks on the system
// clock (there is no window left that waiting could hold up); then writes what the leave
// says to standard error and ends the program with its exit status.
[[noreturn]] void EndWithoutDisplay(app::TKbrn& kbrn, sim::SimulatedProgrammer* simulator);

}  // namespace kb::gui
