#include "controls/RadioGroup.h"

#include "controls/Window.h"

namespace kb::controls {

void RadioGroup::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Property::Caption);
}

void RadioGroup::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  Notify(Property::Items);
}

void RadioGroup::SetItemText(int index, std::string text) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  if (items_[static_cast<std::size_t>(index)] == text) return;
  items_[static_cast<std::size_t>(index)] = std::move(text);
  Notify(Property::Items);
}

void RadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Notify(Property::ItemIndex);
  if (OnClick) OnClick();
}

void RadioGroup::Click(int index) {
  if (!Enabled()) return;
  if (Owner() != nullptr) Owner()->SetFocus(this);
  SetItemIndex(index);
}

}  // namespace kb::controls
