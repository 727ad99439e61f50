#include "controls/TextFit.h"

#include <algorithm>
#include <optional>

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Panel.h"
#include "controls/RadioGroup.h"

namespace kb::controls {
namespace {

template <typename Model>
bool Is(const Control& control) {
  return dynamic_cast<const Model*>(&control) != nullptr;
}

bool HasTextToFit(const Control& control) {
  if (control.Bounds().width <= 0) return false;
  if (const auto* box = dynamic_cast<const ComboBox*>(&control))
    return box->Style() == ComboStyle::DropDownList;
  return Is<Button>(control) || Is<CheckBox>(control) || Is<RadioGroup>(control) ||
         Is<GroupBox>(control) || Is<Panel>(control);
}

bool SharesRows(const Rect& a, const Rect& b) {
  return a.top < b.top + b.height && b.top < a.top + a.height;
}

// The widest `item` may grow: up to the gap before the nearest control that starts right
// of its left edge and shares its rows, else before the window's edge; at least its
// design width.
int Room(const FitWindow& window, const FitItem& item) {
  const Rect& design = item.rect;
  int edge = window.width - kTextFitGap;
  for (const FitItem& other : window.items) {
    if (other.control == item.control) continue;
    if (other.rect.left > design.left && SharesRows(other.rect, design))
      edge = std::min(edge, other.rect.left - kTextFitGap);
  }
  return std::max(edge - design.left, design.width);
}

const FitItem* ItemOf(const FitWindow& window, const Control& control) {
  for (const FitItem& item : window.items)
    if (item.control == &control) return &item;
  return nullptr;
}

// The items that take one face with `item`'s: those of its alike group that have a text
// to fit, or `item` alone.
std::vector<const FitItem*> FaceGroupOf(const FitWindow& window, const FitItem& item) {
  for (const auto& group : window.alike) {
    if (std::ranges::find(group, item.control) == group.end()) continue;
    std::vector<const FitItem*> members;
    for (const Control* control : group)
      if (const FitItem* member = ItemOf(window, *control);
          member != nullptr && HasTextToFit(*control))
        members.push_back(member);
    return members;
  }
  return {&item};
}

// One face for all of `members`: the first of their faces in which every one fits.
std::vector<FittedControl> FitFaceGroup(const FitWindow& window,
                                        const std::vector<const FitItem*>& members,
                                        const MeasureText& measure) {
  struct Member {
    const FitItem* item;
    int room;
    std::vector<Font> faces;
    std::vector<std::optional<int>> needed;
  };
  std::vector<Member> all;
  std::size_t steps = 0;
  for (const FitItem* item : members) {
    std::vector<Font> faces = FacesToTry(item->control->GetFont());
    steps = std::max(steps, faces.size());
    const std::size_t count = faces.size();
    all.push_back(
        {item, Room(window, *item), std::move(faces), std::vector<std::optional<int>>(count)});
  }
  auto needed = [&measure](Member& m, std::size_t step) {
    const std::size_t at = std::min(step, m.faces.size() - 1);
    if (!m.needed[at]) m.needed[at] = measure(*m.item->control, m.faces[at]);
    return *m.needed[at];
  };
  std::size_t chosen = steps - 1;
  for (std::size_t step = 0; step + 1 < steps; ++step) {
    if (std::ranges::all_of(all, [&](Member& m) { return needed(m, step) <= m.room; })) {
      chosen = step;
      break;
    }
  }
  std::vector<FittedControl> fitted;
  for (Member& m : all) {
    const Rect& design = m.item->rect;
    const int width = std::clamp(needed(m, chosen), design.width, m.room);
    fitted.push_back({m.item->control,
                      {design.left, design.top, width, design.height},
                      m.faces[std::min(chosen, m.faces.size() - 1)]});
  }
  return fitted;
}

FittedControl AsGiven(const FitItem& item) {
  return {item.control, item.rect, item.control->GetFont()};
}

}  // namespace

std::vector<Font> FacesToTry(const Font& font) {
  std::vector<Font> faces{font};
  Font narrow = font;
  narrow.narrow = true;
  if (!font.narrow) faces.push_back(narrow);
  if (narrow.bold) {
    narrow.bold = false;
    faces.push_back(narrow);
  }
  return faces;
}

std::vector<FittedControl> FitTexts(const FitWindow& window, const MeasureText& measure) {
  std::vector<FittedControl> fitted(window.items.size());
  std::vector<bool> done(window.items.size(), false);
  for (std::size_t i = 0; i < window.items.size(); ++i) {
    if (done[i]) continue;
    const FitItem& item = window.items[i];
    if (!HasTextToFit(*item.control)) {
      fitted[i] = AsGiven(item);
      done[i] = true;
      continue;
    }
    for (const FittedControl& one : FitFaceGroup(window, FaceGroupOf(window, item), measure)) {
      const auto at = static_cast<std::size_t>(ItemOf(window, *one.control) - window.items.data());
      fitted[at] = one;
      done[at] = true;
    }
  }
  return fitted;
}

std::vector<FittedControl> FitTextsOf(const FitWindow& window, const Control& control,
                                      const MeasureText& measure) {
  const FitItem* item = ItemOf(window, control);
  if (item == nullptr) return {};
  if (!HasTextToFit(control)) return {AsGiven(*item)};
  return FitFaceGroup(window, FaceGroupOf(window, *item), measure);
}

bool ChangesRoomOfOthers(const Rect& before, const Rect& after) {
  return before.left != after.left || before.top != after.top || before.height != after.height;
}

}  // namespace kb::controls
