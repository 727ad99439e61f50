#pragma once
// A spin edit: a whole number within [MinValue, MaxValue], shown as text. A change
// of the value fires OnChange whoever makes it. The operator types into its text
// (each key through OnKeyPress first) or clicks into it (OnClick).

#include <functional>
#include <string>

#include "controls/Control.h"

namespace kb::controls {

class SpinEdit final : public Control {
 public:
  using Control::Control;

  // The value the text stands for: a text that is no number counts as 0, and the
  // number is clamped to the limits.
  [[nodiscard]] int Value() const;
  // Sets the value (clamped to the limits) by code.
  void SetValue(int value);

  [[nodiscard]] const std::string& Text() const { return text_; }

  [[nodiscard]] int MinValue() const { return minValue_; }
  [[nodiscard]] int MaxValue() const { return maxValue_; }
  void SetLimits(int minValue, int maxValue);

  [[nodiscard]] int MaxLength() const { return maxLength_; }
  void SetMaxLength(int maxLength) { maxLength_ = maxLength; }

  [[nodiscard]] int Caret() const { return caret_; }
  void SetCaret(int caret);

  // The operator types one character (digits and backspace edit the text).
  void TypeKey(char key);
  // The operator replaces the whole text (as a paste or a spin arrow would).
  void OperatorSetText(std::string text);
  // The operator clicks into the field.
  void Click();

  std::function<void()> OnChange;
  std::function<void(char& key)> OnKeyPress;
  std::function<void()> OnClick;

 private:
  void ChangeText(std::string text);

  std::string text_ = "0";
  int minValue_ = 0;
  int maxValue_ = 100;
  int maxLength_ = 0;
  int caret_ = 0;
};

}  // namespace kb::controls
