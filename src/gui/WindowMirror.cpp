#include "gui/WindowMirror.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/Panel.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "gui/DecimalSpinBox.h"
#include "gui/KeyRouter.h"
#include "gui/TextFit.h"
#include "gui/WidgetStyle.h"
#include "gui/WordFieldWidget.h"

namespace kb::gui {
namespace {

using controls::Property;

template <typename Model>
Model* As(controls::Control& control) {
  return dynamic_cast<Model*>(&control);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

controls::Rect ToRect(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The list of a narrow box opens at least as wide as its longest item, so that no
// item is shortened with an ellipsis.
void FitPopupToItems(QComboBox& box) {
  QAbstractItemView* list = box.view();
  list->setTextElideMode(Qt::ElideNone);
  // The list's frame and the popup's own frame and margins, on either side.
  constexpr int kPopupFrames = 12;
  list->window()->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                                  kPopupFrames);
}

// The model's items, their hints, the chosen item and an editable box's text.
void ShowComboBox(QComboBox& box, const controls::ComboBox& model) {
  const QSignalBlocker block(&box);
  QStringList items;
  for (const auto& item : model.Items()) items << Q(item);
  bool same = box.count() == items.size();
  for (int i = 0; same && i < items.size(); ++i) same = box.itemText(i) == items[i];
  if (!same) {
    box.clear();
    box.addItems(items);
    FitPopupToItems(box);
  }
  const auto& hints = model.ItemHints();
  for (int i = 0; i < box.count(); ++i) {
    const auto hint = static_cast<std::size_t>(i) < hints.size()
                          ? Q(hints[static_cast<std::size_t>(i)])
                          : QString();
    box.setItemData(i, hint, Qt::ToolTipRole);
  }
  box.setCurrentIndex(model.ItemIndex());
  if (box.isEditable() && box.currentText() != Q(model.Text())) box.setEditText(Q(model.Text()));
}

// An editable box takes no more characters than the model's MaxLength (Qt's own limit
// when there is none).
void LimitComboText(QComboBox& box, const controls::ComboBox& model) {
  if (box.lineEdit() != nullptr)
    box.lineEdit()->setMaxLength(model.MaxLength() > 0 ? model.MaxLength() : 32767);
}

QWidget* MakeComboBox(controls::ComboBox& model, QWidget* parent) {
  auto* box = new QComboBox(parent);
  // The boxes keep their narrow design widths: a slim arrow leaves room for the text.
  box->setStyleSheet(
      "QComboBox { padding: 0px 1px 0px 3px; } QComboBox::drop-down { width: 13px; }");
  const bool editable = model.Style() == controls::ComboStyle::DropDown;
  box->setEditable(editable);
  if (editable) box->setInsertPolicy(QComboBox::NoInsert);
  auto show = [box, &model] { ShowComboBox(*box, model); };
  auto limit = [box, &model] { LimitComboText(*box, model); };
  model.Observe([show, limit](const controls::Control&, Property p) {
    if (p == Property::Items || p == Property::ItemIndex || p == Property::Text) show();
    if (p == Property::MaxLength) limit();
  });
  show();
  limit();
  QObject::connect(box, &QComboBox::activated, box, [&model, show](int index) {
    model.OperatorSelect(index);
    show();
  });
  if (editable) {
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box,
                     [&model, show](const QString& text) {
                       model.OperatorType(text.toStdString());
                       show();
                     });
  }
  return box;
}

QWidget* MakeRadioGroup(controls::RadioGroup& model, QWidget* parent) {
  auto* group = new QGroupBox(Q(model.Caption()), parent);
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(8, 2, 4, 2);
  layout->setSpacing(0);
  auto* buttons = new QButtonGroup(group);
  for (int i = 0; i < static_cast<int>(model.Items().size()); ++i) {
    auto* button = new QRadioButton(group);
    button->setObjectName(Q(model.Name() + "_" + std::to_string(i)));
    buttons->addButton(button, i);
    layout->addWidget(button);
  }
  auto show = [group, buttons, &model] {
    group->setTitle(Q(model.Caption()));
    for (int i = 0; i < static_cast<int>(model.Items().size()); ++i) {
      QAbstractButton* button = buttons->button(i);
      if (button == nullptr) continue;
      button->setText(Q(model.Items()[static_cast<std::size_t>(i)]));
      button->setEnabled(model.Enabled());
      button->setFocusPolicy(model.TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    }
    buttons->setExclusive(false);
    for (QAbstractButton* button : buttons->buttons())
      button->setChecked(buttons->id(button) == model.ItemIndex());
    buttons->setExclusive(true);
  };
  model.Observe([show](const controls::Control&, Property p) {
    if (p == Property::Items || p == Property::ItemIndex || p == Property::Caption ||
        p == Property::Enabled || p == Property::TabStop)
      show();
  });
  show();
  QObject::connect(buttons, &QButtonGroup::idClicked, group, [&model, show](int id) {
    model.Click(id);
    show();
  });
  return group;
}

QWidget* MakeCheckBox(controls::CheckBox& model, QWidget* parent) {
  auto* box = new QCheckBox(parent);
  auto show = [box, &model] {
    const QSignalBlocker block(box);
    box->setText(Q(model.Caption()));
    box->setChecked(model.Checked());
  };
  model.Observe([show](const controls::Control&, Property p) {
    if (p == Property::Caption || p == Property::Checked) show();
  });
  show();
  QObject::connect(box, &QCheckBox::clicked, box, [&model, show] {
    model.Click();
    show();
  });
  return box;
}

QWidget* MakeButton(controls::Button& model, QWidget* parent) {
  auto* button = new QPushButton(parent);
  auto show = [button, &model] { button->setText(Q(model.Caption())); };
  model.Observe([show](const controls::Control&, Property p) {
    if (p == Property::Caption) show();
  });
  show();
  QObject::connect(button, &QPushButton::clicked, button, [&model] { model.Click(); });
  return button;
}

QWidget* MakeCaptioned(controls::Captioned& model, bool panel, QWidget* parent) {
  auto* label = new QLabel(parent);
  if (panel) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
  }
  auto show = [label, &model, panel] {
    const QString text = Q(model.Caption());
    if (label->text() == text) return;
    label->setText(text);
    // A label takes the size of its new text as the window fits it (FitText).
    if (!panel) return;
    // A panel's text is its accessible name: a screen reader hears each new message.
    QAccessibleEvent changed(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  };
  model.Observe([show](const controls::Control&, Property p) {
    if (p == Property::Caption) show();
  });
  show();
  return label;
}

QWidget* MakeGroupBox(controls::GroupBox& model, QWidget* parent) {
  auto* group = new QGroupBox(parent);
  auto show = [group, &model] { group->setTitle(Q(model.Caption())); };
  model.Observe([show](const controls::Control&, Property p) {
    if (p == Property::Caption) show();
  });
  show();
  return group;
}

}  // namespace

WindowMirror::WindowMirror(controls::Window& model, QWidget& host,
                           std::vector<const controls::Control*> skip)
    : model_(model), host_(host) {
  host_.setObjectName(Q(model_.Name()));
  for (controls::Control* control : model_.Controls()) {
    if (std::ranges::find(skip, control) != skip.end()) continue;
    QWidget* widget = MakeWidget(*control);
    widgets_.emplace_back(control, widget);
    MirrorCommon(*control, widget);
  }
  // A group box's frame lies under the controls placed inside its bounds.
  for (const auto& [control, widget] : widgets_)
    if (As<controls::GroupBox>(*control) != nullptr) widget->lower();

  // Every key goes to the model, which also says where Tab goes.
  keys_ = new KeyRouter(
      model_, host_, [this](const controls::Control& control) { return WidgetOf(control); },
      [this](QObject* object) { return ControlOf(object); });
  keys_->Watch(host_);
}

controls::Control* WindowMirror::ControlOf(QObject* object) const {
  for (; object != nullptr && object != &host_; object = object->parent())
    for (const auto& [control, widget] : widgets_)
      if (widget == object) return control;
  return nullptr;
}

void WindowMirror::FitTexts() {
  // Labels first: they take the size of their texts, and the controls beside them
  // may only grow up to them.
  for (const auto& [control, widget] : widgets_)
    if (As<controls::Label>(*control) != nullptr) widget->adjustSize();
  Place(controls::FitTexts(FitWindow(), Measuring()));
}

void WindowMirror::FitText(controls::Control& control, QWidget& widget) {
  if (As<controls::Label>(control) != nullptr) {
    // A label takes the size of its text; the others are fitted again only where its
    // new size changes their room.
    const QRect before = widget.geometry();
    widget.adjustSize();
    if (controls::ChangesRoomOfOthers(ToRect(before), ToRect(widget.geometry()))) FitTexts();
    return;
  }
  Place(controls::FitTextsOf(FitWindow(), control, Measuring()));
}

controls::FitWindow WindowMirror::FitWindow() const {
  controls::FitWindow window{model_.Bounds().width, {}, model_.AlikeGroups()};
  for (const auto& [control, widget] : widgets_) {
    const bool label = As<controls::Label>(*control) != nullptr;
    window.items.push_back({control, label ? ToRect(widget->geometry()) : control->Bounds()});
  }
  return window;
}

controls::MeasureText WindowMirror::Measuring() const {
  return [this](const controls::Control& control, const controls::Font& face) {
    QWidget* widget = WidgetOf(control);
    return widget != nullptr ? WidthForText(*widget, ToQFont(face)) : 0;
  };
}

void WindowMirror::Place(const std::vector<controls::FittedControl>& fitted) const {
  for (const controls::FittedControl& one : fitted) {
    QWidget* widget = WidgetOf(*one.control);
    if (widget == nullptr) continue;
    if (const QFont face = ToQFont(one.face); widget->font() != face) widget->setFont(face);
    widget->setGeometry(one.place.left, one.place.top, one.place.width, one.place.height);
  }
}

QWidget* WindowMirror::WidgetOf(const controls::Control& control) const {
  for (const auto& [c, widget] : widgets_)
    if (c == &control) return widget;
  return nullptr;
}

QWidget* WindowMirror::MakeWidget(controls::Control& control) {
  if (auto* edit = As<controls::Edit>(control)) return new WordFieldWidget(*edit, &host_);
  if (auto* box = As<controls::ComboBox>(control)) return MakeComboBox(*box, &host_);
  if (auto* spin = As<controls::SpinEdit>(control)) return new DecimalSpinBox(*spin, &host_);
  if (auto* check = As<controls::CheckBox>(control)) return MakeCheckBox(*check, &host_);
  if (auto* radio = As<controls::RadioGroup>(control)) return MakeRadioGroup(*radio, &host_);
  if (auto* button = As<controls::Button>(control)) return MakeButton(*button, &host_);
  if (auto* group = As<controls::GroupBox>(control)) return MakeGroupBox(*group, &host_);
  if (auto* panel = As<controls::Panel>(control)) return MakeCaptioned(*panel, true, &host_);
  if (auto* label = As<controls::Label>(control)) return MakeCaptioned(*label, false, &host_);
  return new QWidget(&host_);
}

void WindowMirror::MirrorCommon(controls::Control& control, QWidget* widget) {
  widget->setObjectName(Q(control.Name()));
  const bool isLabel = As<controls::Label>(control) != nullptr;
  auto show = [this, widget, &control, isLabel](Property p) {
    switch (p) {
      case Property::Bounds:
        if (isLabel) widget->move(control.Bounds().left, control.Bounds().top);
        FitText(control, *widget);
        break;
      case Property::Caption:
      case Property::Items: FitText(control, *widget); break;
      case Property::Enabled: widget->setEnabled(control.Enabled()); break;
      case Property::Hint: widget->setToolTip(Q(control.Hint())); break;
      case Property::TabStop:
        if (qobject_cast<QGroupBox*>(widget) == nullptr)
          widget->setFocusPolicy(control.TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
        break;
      case Property::Font:
        ApplyControlStyle(widget, control);
        FitText(control, *widget);
        break;
      case Property::Color: ApplyControlPalette(widget, control); break;
      default: break;
    }
  };
  // At its design place; the window fits every text once all its controls are there
  // (FitTexts).
  ApplyControlStyle(widget, control);
  const auto& b = control.Bounds();
  if (isLabel)
    widget->move(b.left, b.top);
  else
    widget->setGeometry(b.left, b.top, b.width, b.height);
  for (Property p : {Property::Enabled, Property::Hint, Property::TabStop}) show(p);
  control.Observe([show](const controls::Control&, Property p) { show(p); });
  widget->show();
}

}  // namespace kb::gui
