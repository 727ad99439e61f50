#pragma once
// Puts a second window (the Station window, the simulated programmer's) beside the main
// window, by the frames the window system draws around them, and keeps it there while
// the window manager settles the windows and whenever the main window moves, until the
// operator moves it (controls::BesidePlacement). Offsets the main window of a second
// instance of the program.

#include <QLockFile>
#include <QObject>
#include <QPoint>
#include <memory>
#include <optional>
#include <vector>

#include "controls/WindowPlacement.h"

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
  // The windows `before` were placed beside `main` first: `second` leaves their places
  // to them. They live as long as `second`.
  KeepBeside(QWidget& second, QWidget& main, std::vector<const KeepBeside*> before = {});

  // Whether `second` still follows `main` (the operator has not moved it).
  [[nodiscard]] bool Following() const { return placement_.Following(); }
  // The frame `second` takes with the main window's frame at `main`: where it goes
  // beside it, or where the operator put it; nothing while it is hidden.
  [[nodiscard]] std::optional<controls::Rect> FrameFor(const controls::Rect& main,
                                                       const controls::Rect& screen) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
  [[nodiscard]] std::vector<controls::Rect> TakenBefore(const controls::Rect& main,
                                                        const controls::Rect& screen) const;

  QWidget& second_;
  QWidget& main_;
  std::vector<const KeepBeside*> before_;
  controls::BesidePlacement placement_;
};

// This instance's slot among the instances of the program running now for this user
// (0 when it is the only one), held for as long as the object lives. A window manager
// puts a window where the program asks, so two instances would start one exactly over
// the other: each holds a lock file of its own slot in the user's runtime folder, which
// the system frees when the program ends, also when it crashes (a lock whose program
// is gone is taken over).
class InstanceSlot {
 public:
  InstanceSlot();
  ~InstanceSlot();
  InstanceSlot(const InstanceSlot&) = delete;
  InstanceSlot& operator=(const InstanceSlot&) = delete;

  [[nodiscard]] int Slot() const { return slot_; }

 private:
  std::unique_ptr<QLockFile> lock_;
  int slot_ = 0;
};

// Moves the main window to its place for `slot` (controls::InstancePlace).
void PlaceForInstance(QWidget& main, const controls::Rect& design, int slot);

}  // namespace kb::gui
