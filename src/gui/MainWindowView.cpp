#include "gui/MainWindowView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "gui/DecimalSpinBox.h"
#include "gui/StationWindow.h"
#include "gui/TimerDriver.h"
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

QWidget* MakeComboBox(controls::ComboBox& model, QWidget* parent) {
  auto* box = new QComboBox(parent);
  // The boxes keep their narrow design widths: a slim arrow leaves room for the text.
  box->setStyleSheet(
      "QComboBox { padding: 0px 1px 0px 3px; } QComboBox::drop-down { width: 13px; }");
  const bool editable = model.Style() == controls::ComboStyle::DropDown;
  box->setEditable(editable);
  if (editable) box->setInsertPolicy(QComboBox::NoInsert);
  auto show = [box, &model] {
    const QSignalBlocker block(box);
    QStringList items;
    for (const auto& item : model.Items()) items << Q(item);
    bool same = box->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i) same = box->itemText(i) == items[i];
    if (!same) {
      box->clear();
      box->addItems(items);
    }
    box->setCurrentIndex(model.ItemIndex());
    if (box->isEditable() && box->currentText() != Q(model.Text()))
      box->setEditText(Q(model.Text()));
  };
  model.Observe([show](const controls::Control&, Property p) {
    if (p == Property::Items || p == Property::ItemIndex || p == Property::Text) show();
  });
  show();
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
      button->setAccessibleName(button->text());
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
    label->setText(Q(model.Caption()));
    if (!panel) label->adjustSize();
  };
  model.Observe([show](const controls::Control&, Property p) {
    if (p == Property::Caption) show();
  });
  show();
  return label;
}

}  // namespace

MainWindowView::MainWindowView(app::TKbrn& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  setObjectName(Q(model_.Name()));
  const auto& bounds = model_.Bounds();
  move(bounds.left, bounds.top);
  setFixedSize(bounds.width, bounds.height);
  ApplyWindowStyle(this, model_);
  auto showCaption = [this] { setWindowTitle(Q(model_.Caption())); };
  model_.Observe([showCaption](const controls::Control&, Property p) {
    if (p == Property::Caption) showCaption();
  });
  showCaption();

  QWidget* previousTabStop = nullptr;
  for (controls::Control* control : model_.Controls()) {
    if (control == &model_.Tsht) continue;
    QWidget* widget = MakeWidget(*control);
    MirrorCommon(*control, widget);
    if (control->TabStop()) {
      QWidget* first = widget;
      if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        const auto radios = group->findChildren<QRadioButton*>();
        if (!radios.isEmpty()) first = radios.front();
      }
      if (previousTabStop != nullptr) setTabOrder(previousTabStop, first);
      previousTabStop = first;
    }
  }

  // The cancel button answers the Escape key.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] {
    for (controls::Control* control : model_.Controls())
      if (auto* button = As<controls::Button>(*control); button != nullptr && button->Cancel())
        button->Click();
  });

  // F9 opens the production station's options and counters.
  auto* station = new QShortcut(QKeySequence(Qt::Key_F9), this);
  connect(station, &QShortcut::activated, this, &MainWindowView::ShowStationWindow);

  timerDriver_ = new TimerDriver(model_.Tsht, model_.GetClock(), this);
}

void MainWindowView::ShowStationWindow() {
  if (station_ == nullptr) station_ = new StationWindow(model_, this);
  station_->show();
  station_->raise();
  station_->activateWindow();
}

QWidget* MainWindowView::MakeWidget(controls::Control& control) {
  if (auto* edit = As<controls::Edit>(control)) return new WordFieldWidget(*edit, this);
  if (auto* box = As<controls::ComboBox>(control)) return MakeComboBox(*box, this);
  if (auto* spin = As<controls::SpinEdit>(control)) return new DecimalSpinBox(*spin, this);
  if (auto* check = As<controls::CheckBox>(control)) return MakeCheckBox(*check, this);
  if (auto* radio = As<controls::RadioGroup>(control)) return MakeRadioGroup(*radio, this);
  if (auto* button = As<controls::Button>(control)) return MakeButton(*button, this);
  if (auto* panel = As<controls::Panel>(control)) return MakeCaptioned(*panel, true, this);
  if (auto* label = As<controls::Label>(control)) return MakeCaptioned(*label, false, this);
  return new QWidget(this);
}

void MainWindowView::MirrorCommon(controls::Control& control, QWidget* widget) {
  widget->setObjectName(Q(control.Name()));
  widget->setAccessibleName(AccessibleNameOf(control.Name()));
  const bool isLabel = As<controls::Label>(control) != nullptr;
  auto show = [widget, &control, isLabel](Property p) {
    switch (p) {
      case Property::Bounds: {
        const auto& b = control.Bounds();
        if (isLabel)
          widget->move(b.left, b.top);
        else
          widget->setGeometry(b.left, b.top, b.width, b.height);
        break;
      }
      case Property::Enabled: widget->setEnabled(control.Enabled()); break;
      case Property::Hint: widget->setToolTip(Q(control.Hint())); break;
      case Property::TabStop:
        if (qobject_cast<QGroupBox*>(widget) == nullptr)
          widget->setFocusPolicy(control.TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
        break;
      case Property::Font:
      case Property::Color: ApplyControlStyle(widget, control); break;
      default: break;
    }
  };
  for (Property p :
       {Property::Font, Property::Bounds, Property::Enabled, Property::Hint, Property::TabStop})
    show(p);
  control.Observe([show](const controls::Control&, Property p) { show(p); });
  widget->show();
}

}  // namespace kb::gui
