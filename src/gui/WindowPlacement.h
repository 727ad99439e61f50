#pragma once
// Puts a second window (the simulated programmer's) beside the main window, by the
// frames the window system draws around them (controls::PlaceBeside), and keeps it
// there while the window manager settles the windows.

#include <QObject>
#include <QPoint>
#include <deque>
#include <optional>

class QWidget;

namespace kb::gui {

// Where the frame of the shown window `second` goes beside the shown window `main`, on
// the screen of the main window (nothing when the main window is on no screen).
[[nodiscard]] std::optional<QPoint> PlaceBeside(const QWidget& second, const QWidget& main);

// Moves `second` to that place.
void MoveBeside(QWidget& second, const QWidget& main);

// Keeps `second` beside `main`: places it whenever it is shown and whenever either
// window moves or changes size, for a window manager places a window where it likes
// and draws its frame only after the window is shown, so the first place may be
// reckoned from frames and places that do not last. Once the operator has moved
// `second` somewhere else it stays where they put it. Lives as long as `second`.
class KeepBeside final : public QObject {
 public:
  KeepBeside(QWidget& second, QWidget& main);

  // Whether `second` still follows `main` (the operator has not moved it).
  [[nodiscard]] bool Following() const { return following_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();

  QWidget& second_;
  QWidget& main_;
  // Where the frame of `second` was put lately: the window system may report each of
  // these places after the next one was asked for.
  std::deque<QPoint> placed_;
  bool following_ = true;
};

}  // namespace kb::gui
