#pragma once
// A group of radio buttons. A change of ItemIndex fires OnClick whoever makes it,
// only when the value really changes. Item texts can be replaced in place without
// touching the selection or firing anything.

#include <functional>
#include <string>
#include <vector>

#include "controls/Control.h"

namespace kb::controls {

class RadioGroup final : public Control {
 public:
  using Control::Control;

  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  [[nodiscard]] const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  void SetItemText(int index, std::string text);

  [[nodiscard]] int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);

  // The operator clicks item `index` (ignored while disabled).
  void Click(int index);

  std::function<void()> OnClick;

 private:
  std::string caption_;
  std::vector<std::string> items_;
  int itemIndex_ = -1;
};

}  // namespace kb::controls
