#include "gui/WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "controls/WindowPlacement.h"

namespace kb::gui {
namespace {

controls::Rect ToRect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.width(), rect.height()};
}

}  // namespace

std::optional<QPoint> PlaceBeside(const QWidget& second, const QWidget& main) {
  const QScreen* screen = main.screen();
  if (screen == nullptr) return std::nullopt;
  // Frames on both sides: the main window's frame, and the second window's frame
  // size; move() places a window's frame, title bar included.
  const QSize size = second.frameGeometry().size();
  const controls::Rect place =
      controls::PlaceBeside(ToRect(main.frameGeometry()), size.width(), size.height(),
                            ToRect(screen->availableGeometry()));
  return QPoint(place.left, place.top);
}

void MoveBeside(QWidget& second, const QWidget& main) {
  if (const auto place = PlaceBeside(second, main)) second.move(*place);
}

KeepBeside::KeepBeside(QWidget& second, QWidget& main)
    : QObject(&second), second_(second), main_(main) {
  second_.installEventFilter(this);
  main_.installEventFilter(this);
  if (second_.isVisible()) Place();
}

void KeepBeside::Place() {
  if (!following_ || !second_.isVisible() || !main_.isVisible()) return;
  const auto place = PlaceBeside(second_, main_);
  if (!place) return;
  constexpr std::size_t kPlacesKept = 8;
  placed_.push_back(*place);
  if (placed_.size() > kPlacesKept) placed_.pop_front();
  second_.move(*place);
}

bool KeepBeside::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == &main_ &&
      (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
    Place();
  } else if (watched == &second_) {
    if (type == QEvent::Move && following_ && !placed_.empty() && second_.isVisible()) {
      // Where the window system put it: by its frame, or by its inside while it has
      // not drawn the frame yet. Anywhere else, the operator has moved it.
      const QPoint frame = second_.frameGeometry().topLeft();
      const QPoint inside = second_.geometry().topLeft();
      const bool ours = std::any_of(placed_.begin(), placed_.end(), [&](const QPoint& place) {
        return place == frame || place == inside;
      });
      if (!ours) following_ = false;
    } else if (type == QEvent::Show || type == QEvent::Resize) {
      Place();
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kb::gui
