#pragma once
// A combo box: a drop-down list (the text is always the selected item) or an
// editable box (free text with a list of suggestions). Selecting an item by code
// (SetItemIndex) fires nothing; the operator's choice or typing fires OnChange.
// The operator's choice also gives the box the keyboard focus, which some handlers
// use to tell the operator's changes from the program's.

#include <functional>
#include <string>
#include <vector>

#include "controls/Control.h"

namespace kb::controls {

enum class ComboStyle { DropDownList, DropDown };

class ComboBox final : public Control {
 public:
  ComboBox(std::string name, Rect bounds, ComboStyle style);

  [[nodiscard]] ComboStyle Style() const { return style_; }

  [[nodiscard]] const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);  // clears the selection
  void SetItemText(int index, std::string text);  // keeps the selection
  void AddItem(std::string text);
  // A hint for each item (its tooltip in the list), by item index; an item without
  // one has none. A box with item hints adds the chosen item's hint to its own (see
  // Control::Hint): the port box names the device its chosen port opens.
  [[nodiscard]] const std::vector<std::string>& ItemHints() const { return itemHints_; }
  void SetItemHints(std::vector<std::string> hints);
  void ClearItems() { SetItems({}); }

  // -1: no selection.
  [[nodiscard]] int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);

  // Drop-down list: the selected item's text, or empty. Editable: the edit text.
  [[nodiscard]] std::string Text() const;
  // Sets the edit text of an editable box by code (no OnChange).
  void SetText(std::string text);

  // The most characters the operator may type into an editable box; 0: no limit.
  // Views hold the typing to it.
  [[nodiscard]] int MaxLength() const { return maxLength_; }
  void SetMaxLength(int maxLength);

  // The operator picks an item from the list.
  void OperatorSelect(int index);
  // The operator types the whole text of an editable box.
  void OperatorType(std::string text);

  [[nodiscard]] bool Focused() const;

  // Whether the box's list is open on the screen, as the view reports it: Escape then
  // closes the list and presses no cancel button.
  [[nodiscard]] bool Dropped() const { return dropped_; }
  void SetDropped(bool dropped) { dropped_ = dropped; }

  std::function<void()> OnChange;

 private:
  void ShowChosenItemHint();

  ComboStyle style_;
  std::vector<std::string> items_;
  std::vector<std::string> itemHints_;
  int itemIndex_ = -1;
  std::string editText_;
  int maxLength_ = 0;
  bool hintFromItems_ = false;  // the hint's detail is the chosen item's hint
  bool dropped_ = false;
};

}  // namespace kb::controls
