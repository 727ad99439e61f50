#pragma once
// The headless control model: the properties and events of one window control.
// Every property change notifies the observers, so that a view can mirror the
// control; the events (OnChange, OnClick, ...) follow the rules of each kind of
// control, documented on the subclasses.

#include <functional>
#include <string>
#include <vector>

namespace kb::controls {

class Window;

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;  // 0 with height 0: sized to its content (labels)
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class Color { ButtonFace, Window, WindowText, Black, Red };

enum class FontSizeUnit { Points, Pixels };

struct Font {
  std::string family = "MS Sans Serif";
  int size = 11;
  FontSizeUnit unit = FontSizeUnit::Pixels;
  bool bold = false;
  Color color = Color::WindowText;
  // The narrow face of the family, for a text that does not fit otherwise (TextFit).
  bool narrow = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// Which property changed, for observers.
enum class Property {
  Bounds,
  Enabled,
  Visible,
  Hint,
  TabStop,
  Font,
  Tag,
  Color,
  Text,
  Caption,
  MaxLength,
  Caret,
  Items,
  ItemIndex,
  Checked,
  Value,
  Limits,
  Interval,
  Focus,
  FocusRequest
};

class Control {
 public:
  using Observer = std::function<void(const Control&, Property)>;

  Control(std::string name, Rect bounds);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }

  [[nodiscard]] const Rect& Bounds() const { return bounds_; }
  void SetBounds(Rect bounds);

  [[nodiscard]] bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // The hint a view shows when the mouse rests on the control, disabled or not: its
  // own hint (SetHint) and, on a line of its own below it, what the model adds about
  // the control's state now (SetHintDetail: the workfile box's open file, the port's
  // device). Either change notifies Property::Hint.
  [[nodiscard]] const std::string& Hint() const { return shownHint_; }
  [[nodiscard]] const std::string& OwnHint() const { return hint_; }
  void SetHint(std::string hint);
  void SetHintDetail(std::string detail);

  [[nodiscard]] bool TabStop() const { return tabStop_; }
  void SetTabStop(bool tabStop);

  [[nodiscard]] const Font& GetFont() const { return font_; }
  void SetFont(Font font);

  [[nodiscard]] int Tag() const { return tag_; }
  void SetTag(int tag);

  [[nodiscard]] Color GetColor() const { return color_; }
  void SetColor(Color color);

  // The window the control sits on (null for a free-standing control in tests).
  [[nodiscard]] Window* Owner() const { return owner_; }
  void SetOwner(Window* owner) { owner_ = owner; }

  void Observe(Observer observer) { observers_.push_back(std::move(observer)); }
  // Forgets every observer: what watched the control is gone.
  void ForgetObservers() { observers_.clear(); }

 protected:
  void Notify(Property property) const;

 private:
  void ComposeHint();

  std::string name_;
  Rect bounds_;
  bool enabled_ = true;
  std::string hint_;
  std::string hintDetail_;
  std::string shownHint_;
  bool tabStop_ = false;
  Font font_;
  int tag_ = 0;
  Color color_ = Color::ButtonFace;
  Window* owner_ = nullptr;
  std::vector<Observer> observers_;
};

}  // namespace kb::controls
