#include "controls/ComboBox.h"

#include <algorithm>

#include "controls/Window.h"

namespace kb::controls {

ComboBox::ComboBox(std::string name, Rect bounds, ComboStyle style)
    : Control(std::move(name), bounds), style_(style) {}

void ComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  itemIndex_ = -1;
  Notify(Property::Items);
  Notify(Property::ItemIndex);
  ShowChosenItemHint();
}

void ComboBox::SetItemText(int index, std::string text) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  items_[static_cast<std::size_t>(index)] = std::move(text);
  if (index == itemIndex_ && style_ == ComboStyle::DropDown)
    editText_ = items_[static_cast<std::size_t>(index)];
  Notify(Property::Items);
}

void ComboBox::SetItemHints(std::vector<std::string> hints) {
  itemHints_ = std::move(hints);
  Notify(Property::Items);
  ShowChosenItemHint();
}

void ComboBox::ShowChosenItemHint() {
  if (itemHints_.empty() && !hintFromItems_) return;
  hintFromItems_ = !itemHints_.empty();
  const auto chosen = static_cast<std::size_t>(itemIndex_);
  SetHintDetail(itemIndex_ >= 0 && chosen < itemHints_.size() ? itemHints_[chosen] : std::string{});
}

void ComboBox::AddItem(std::string text) {
  items_.push_back(std::move(text));
  Notify(Property::Items);
}

void ComboBox::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  itemIndex_ = index;
  if (style_ == ComboStyle::DropDown && index >= 0)
    editText_ = items_[static_cast<std::size_t>(index)];
  Notify(Property::ItemIndex);
  Notify(Property::Text);
  ShowChosenItemHint();
}

std::string ComboBox::Text() const {
  if (style_ == ComboStyle::DropDown) return editText_;
  return itemIndex_ >= 0 ? items_[static_cast<std::size_t>(itemIndex_)] : std::string{};
}

void ComboBox::SetText(std::string text) {
  if (style_ != ComboStyle::DropDown || text == editText_) return;
  editText_ = std::move(text);
  itemIndex_ = -1;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == editText_) itemIndex_ = static_cast<int>(i);
  Notify(Property::Text);
  Notify(Property::ItemIndex);
  ShowChosenItemHint();
}

void ComboBox::SetMaxLength(int maxLength) {
  maxLength = std::max(maxLength, 0);
  if (maxLength == maxLength_) return;
  maxLength_ = maxLength;
  Notify(Property::MaxLength);
}

void ComboBox::OperatorSelect(int index) {
  if (!Enabled() || index < 0 || index >= static_cast<int>(items_.size())) return;
  if (Owner() != nullptr) Owner()->SetFocus(this);
  SetItemIndex(index);
  if (OnChange) OnChange();
}

void ComboBox::OperatorType(std::string text) {
  if (!Enabled() || style_ != ComboStyle::DropDown) return;
  if (Owner() != nullptr) Owner()->SetFocus(this);
  if (text == editText_) return;
  SetText(std::move(text));
  if (OnChange) OnChange();
}

bool ComboBox::Focused() const { return Owner() != nullptr && Owner()->Focus() == this; }

}  // namespace kb::controls
