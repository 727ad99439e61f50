#pragma once
// The termination signals (SIGTERM, SIGINT, SIGHUP) turned into a request to leave the
// program the ordinary way, so that a card action under way ends and is recorded, and
// the settings are written, exactly as for EXIT.
//
// A signal handler may do almost nothing: it writes one byte into a pipe. The byte wakes
// the event loop, which calls `onSignal` on the window's thread, between two events, like
// any operator act. Where the system has no such signals (Windows), nothing is installed.

#include <QObject>
#include <functional>

namespace kb::gui {

class ExitSignals final : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers. Only one instance may exist at a time.
  explicit ExitSignals(std::function<void()> onSignal, QObject* parent = nullptr);
  ~ExitSignals() override;
  ExitSignals(const ExitSignals&) = delete;
  ExitSignals& operator=(const ExitSignals&) = delete;

 private:
  std::function<void()> onSignal_;
};

}  // namespace kb::gui
