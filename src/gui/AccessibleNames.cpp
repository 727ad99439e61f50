#include "gui/AccessibleNames.h"

#include <QLabel>
#include <QWidget>

#include "app/HcsMain.h"
#include "texts/ControlCaptions.h"
#include "texts/window/MessagePanel.h"

namespace kb::gui {
namespace {

QString CaptionOf(const app::TKbrn& model, std::string_view labelName) {
  const auto* label = dynamic_cast<const controls::Label*>(model.FindControl(labelName));
  return label != nullptr ? QString::fromStdString(label->Caption()).trimmed() : QString();
}

QWidget* WidgetOf(QWidget& window, std::string_view name) {
  return window.findChild<QWidget*>(QString::fromUtf8(name.data(), static_cast<int>(name.size())),
                                    Qt::FindDirectChildrenOnly);
}

}  // namespace

QString AccessibleNameOf(const app::TKbrn& model, std::string_view control) {
  const texts::ControlCaption* entry = texts::FindControlCaption(control);
  if (entry == nullptr || entry->column.empty()) return {};
  const std::string_view group = entry->GroupIn(texts::CurrentLanguage(model));
  QString name = QString::fromUtf8(group.data(), static_cast<int>(group.size()));
  if (!name.isEmpty()) name += ' ';
  name += CaptionOf(model, entry->label);
  const QString column = CaptionOf(model, entry->column);
  if (!column.isEmpty()) name += ", " + column;
  return name;
}

void LinkCaptions(app::TKbrn& model, QWidget& window) {
  std::vector<std::pair<QWidget*, std::string_view>> wordFields;
  for (const texts::ControlCaption& entry : texts::ControlCaptions()) {
    QWidget* widget = WidgetOf(window, entry.control);
    auto* label = qobject_cast<QLabel*>(WidgetOf(window, entry.label));
    if (widget == nullptr || label == nullptr) continue;
    if (label->buddy() == nullptr) label->setBuddy(widget);
    if (!entry.column.empty()) wordFields.emplace_back(widget, entry.control);
  }
  auto rename = [&model, wordFields] {
    for (const auto& [widget, control] : wordFields)
      widget->setAccessibleName(AccessibleNameOf(model, control));
  };
  rename();
  // The names follow the captions (the column headings change with the language)
  // and the language itself (the group words).
  for (controls::Control* control : model.Controls()) {
    if (dynamic_cast<controls::Label*>(control) == nullptr && control != &model.Clan) continue;
    control->Observe([rename](const controls::Control&, controls::Property p) {
      if (p == controls::Property::Caption || p == controls::Property::ItemIndex) rename();
    });
  }
}

}  // namespace kb::gui
