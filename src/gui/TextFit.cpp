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

namespace kb::gui {
namespace {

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

int WidthForText(QWidget& widget, const QFont& font) {
  if (widget.font() != font) widget.setFont(font);
  return WidthForText(widget);
}

}  // namespace kb::gui
