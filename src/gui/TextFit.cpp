#include "gui/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "gui/WidgetStyle.h"

namespace kb::gui {
namespace {

// Room kept free between a grown control and its neighbour or the window's edge.
constexpr int kGap = 4;

int PushButtonWidth(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  const QRect contents =
      button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  const int text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width();
  return button.width() - contents.width() + text;
}

int ComboBoxWidth(const QComboBox& box) {
  QStyleOptionComboBox option;
  option.initFrom(&box);
  option.editable = box.isEditable();
  const QRect field =
      box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
  int widest = 0;
  for (int i = 0; i < box.count(); ++i)
    widest = std::max(widest, box.fontMetrics().horizontalAdvance(box.itemText(i)));
  return box.width() - field.width() + widest;
}

}  // namespace

int WidthForText(const QWidget& widget) {
  if (const auto* button = qobject_cast<const QPushButton*>(&widget))
    return PushButtonWidth(*button);
  if (qobject_cast<const QCheckBox*>(&widget) != nullptr ||
      qobject_cast<const QRadioButton*>(&widget) != nullptr ||
      qobject_cast<const QGroupBox*>(&widget))
    return widget.sizeHint().width();
  if (const auto* box = qobject_cast<const QComboBox*>(&widget)) {
    // An editable box holds names typed by the operator: no width is enough for all.
    return box->isEditable() ? 0 : ComboBoxWidth(*box);
  }
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    const int frame = label->width() - label->contentsRect().width();
    return frame + 2 * label->margin() + label->fontMetrics().horizontalAdvance(label->text());
  }
  return 0;
}

int FreeRightEdge(const QWidget& widget, const QRect& design) {
  const QWidget* window = widget.parentWidget();
  if (window == nullptr) return design.right();
  int edge = window->width() - 1 - kGap;
  for (const QObject* child : window->children()) {
    const auto* sibling = qobject_cast<const QWidget*>(child);
    if (sibling == nullptr || sibling == &widget || sibling->isWindow()) continue;
    const QRect other = sibling->geometry();
    const bool sharesRows = other.top() <= design.bottom() && other.bottom() >= design.top();
    if (sharesRows && other.left() > design.left()) edge = std::min(edge, other.left() - 1 - kGap);
  }
  return edge;
}

void FitToText(QWidget& widget, const QRect& design, const QFont& font) {
  const int widest = std::max(FreeRightEdge(widget, design) - design.left() + 1, design.width());
  auto fit = [&widget, &design, widest](const QFont& face) {
    if (widget.font() != face) widget.setFont(face);
    const int needed = WidthForText(widget);
    widget.setGeometry(design.left(), design.top(), std::clamp(needed, design.width(), widest),
                       design.height());
    return needed <= widest;
  };
  if (fit(font) || font.family() != kSansFamily) return;
  QFont narrow(font);
  narrow.setFamily(kNarrowSansFamily);
  fit(narrow);
}

}  // namespace kb::gui
