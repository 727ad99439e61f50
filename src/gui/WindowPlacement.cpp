#include "gui/WindowPlacement.h"

#include <QDir>
#include <QEvent>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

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

KeepBeside::KeepBeside(QWidget& second, QWidget& main, std::vector<const KeepBeside*> before)
    : QObject(&second), second_(second), main_(main), before_(std::move(before)) {
  second_.installEventFilter(this);
  main_.installEventFilter(this);
  if (second_.isVisible()) Place();
}

void KeepBeside::Place() {
  if (!second_.isVisible() || !main_.isVisible()) return;
  const QScreen* screen = main_.screen();
  if (screen == nullptr) return;
  const QSize size = second_.frameGeometry().size();
  const controls::Rect main = ToRect(main_.frameGeometry());
  const controls::Rect available = ToRect(screen->availableGeometry());
  if (const auto place = placement_.Place(main, size.width(), size.height(), available,
                                          TakenBefore(main, available)))
    second_.move(place->x, place->y);
}

std::optional<controls::Rect> KeepBeside::FrameFor(const controls::Rect& main,
                                                   const controls::Rect& screen) const {
  std::optional<controls::Rect> shown;
  if (second_.isVisible()) shown = ToRect(second_.frameGeometry());
  return controls::TakenFrame(main, shown, placement_.Following(), screen,
                              TakenBefore(main, screen));
}

std::vector<controls::Rect> KeepBeside::TakenBefore(const controls::Rect& main,
                                                    const controls::Rect& screen) const {
  return controls::FramesTaken(
      before_, [&](const KeepBeside& other) { return other.FrameFor(main, screen); });
}

bool KeepBeside::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == &main_ &&
      (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
    Place();
  } else if (watched == &second_) {
    if (type == QEvent::Move && second_.isVisible()) {
      // Where the window system put it: by its frame, or by its inside while it has
      // not drawn the frame yet.
      const QPoint frame = second_.frameGeometry().topLeft();
      const QPoint inside = second_.geometry().topLeft();
      placement_.Moved({{frame.x(), frame.y()}, {inside.x(), inside.y()}});
    } else if (type == QEvent::Show || type == QEvent::Resize) {
      Place();
    }
  }
  return QObject::eventFilter(watched, event);
}

InstanceSlot::InstanceSlot() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  for (int slot = 0; slot < controls::kInstancePlaces; ++slot) {
    auto lock = std::make_unique<QLockFile>(
        QDir(folder).filePath(QString("keyburn-window-%1.lock").arg(slot)));
    // Never given up while the program runs, however long.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
      lock_ = std::move(lock);
      slot_ = slot;
      return;
    }
  }
}

InstanceSlot::~InstanceSlot() = default;

void PlaceForInstance(QWidget& main, const controls::Rect& design, int slot) {
  const controls::Point place = controls::InstancePlace({design.left, design.top}, slot);
  main.move(place.x, place.y);
}

}  // namespace kb::gui
