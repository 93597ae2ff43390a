/*
 * Keeps the keyboard focus on a scene's buttons and works out their spoken names and the focus
 * ring. update() renumbers the labels that carry a place, rebuilds controls_ in reading order,
 * then keeps or moves focused_ to suit. move(), focused_control() and neighbour() work from that
 * list, so they are only as fresh as the last update. focused_ holds an object id, which may name
 * an object outside controls_, and focused_rect_ remembers its place for when it goes.
 * reading_order is the one ordering behind the numbering, the Tab order and the choice of a
 * neighbour.
 */
#include "engine/access/focus.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "engine/scene/scene.h"

namespace bw::engine {

namespace {

constexpr std::string_view position_mark = "{position}";
constexpr std::string_view count_mark = "{count}";
// The control's own text, for a control whose words change as it is used (a written answer).
constexpr std::string_view text_mark = "{text}";
// "{text:NAME}": the text of the scene's object NAME, for a name that holds words the
// controller writes beside the control's own ("Review, 3 words due today").
constexpr std::string_view named_text_mark = "{text:";

// The end of a well-formed "{text:NAME}" at the start of `rest`, or npos.
std::size_t named_text_end(std::string_view rest) {
  if (rest.rfind(named_text_mark, 0) != 0) return std::string_view::npos;
  const std::size_t close = rest.find('}');
  if (close == std::string_view::npos || close == named_text_mark.size()) {
    return std::string_view::npos;
  }
  for (const char c : rest.substr(named_text_mark.size(), close - named_text_mark.size())) {
    if (c == '{' || c == ' ') return std::string_view::npos;
  }
  return close + 1;
}

struct KeyEntry {
  Key key;
  std::string_view name;
};
constexpr KeyEntry key_table[] = {
    {Key::tab, "tab"},       {Key::shift_tab, "shift+tab"},
    {Key::left, "left"},     {Key::right, "right"},
    {Key::up, "up"},         {Key::down, "down"},
    {Key::enter, "enter"},   {Key::space, "space"},
    {Key::escape, "escape"},
};

bool numbered(const std::string& label) {
  return label.find(position_mark) != std::string::npos ||
         label.find(count_mark) != std::string::npos;
}

void replace_all(std::string& text, std::string_view mark, const std::string& value) {
  // The search goes on behind the inserted value, so a value that contains the mark cannot loop
  // for ever.
  for (std::size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + value.size())) {
    text.replace(at, mark.size(), value);
  }
}

Rect grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

}  // namespace

std::optional<Key> key_named(std::string_view name) {
  for (const auto& entry : key_table) {
    if (entry.name == name) return entry.key;
  }
  return std::nullopt;
}

std::string_view key_name(Key key) {
  for (const auto& entry : key_table) {
    if (entry.key == key) return entry.name;
  }
  return "";
}

std::optional<std::string> label_fault(std::string_view label) {
  if (label.empty()) {
    return "a control needs a name, what a screen reader says for it "
           "(\"Back\", \"Picture "
           "{position} of {count}\")";
  }
  for (std::size_t at = label.find('{'); at != std::string_view::npos;
       at = label.find('{', at + 1)) {
    const std::string_view rest = label.substr(at);
    if (rest.rfind(position_mark, 0) != 0 && rest.rfind(count_mark, 0) != 0 &&
        rest.rfind(text_mark, 0) != 0 && named_text_end(rest) == std::string_view::npos) {
      return "unknown placeholder at \"" + std::string(rest) +
             "\"; known: {position}, {count}, {text}, {text:NAME}";
    }
  }
  return std::nullopt;
}

std::vector<std::size_t> reading_order(const std::vector<Rect>& rects,
                                       const std::vector<float>& columns) {
  const auto column_of = [&](std::size_t i) {
    const float x = rects[i].centre_x();
    // The number of splits at or left of the centre: with a split at 100, a centre of 99 is in
    // column 0 and one of 100 in column 1. Without columns everything is in 0.
    return std::count_if(columns.begin(), columns.end(), [&](float split) { return split <= x; });
  };
  std::vector<std::size_t> by_height(rects.size());
  std::iota(by_height.begin(), by_height.end(), std::size_t{0});
  std::stable_sort(by_height.begin(), by_height.end(), [&](std::size_t a, std::size_t b) {
    const auto column_a = column_of(a);
    const auto column_b = column_of(b);
    if (column_a != column_b) return column_a < column_b;
    return rects[a].centre_y() < rects[b].centre_y();
  });
  std::vector<std::size_t> order;
  order.reserve(rects.size());
  for (std::size_t start = 0; start < by_height.size();) {
    const Rect& first = rects[by_height[start]];
    std::size_t end = start + 1;
    const auto column = column_of(by_height[start]);
    // The row is bounded by its first rectangle alone: with y 0 and height 40, a centre at 39
    // joins and one at 40 opens the next row. The first is taken without a test, so a rectangle
    // without height still moves the loop on.
    while (end < by_height.size() && column_of(by_height[end]) == column &&
           rects[by_height[end]].centre_y() < first.y + first.h) {
      ++end;
    }
    std::vector<std::size_t> row(by_height.begin() + static_cast<std::ptrdiff_t>(start),
                                 by_height.begin() + static_cast<std::ptrdiff_t>(end));
    std::stable_sort(row.begin(), row.end(),
                     [&](std::size_t a, std::size_t b) { return rects[a].x < rects[b].x; });
    order.insert(order.end(), row.begin(), row.end());
    start = end;
  }
  return order;
}

void FocusTracker::enter_scene() {
  controls_.clear();
  columns_.clear();
  focused_.reset();
  // The next update() picks the first control. ring_shown_ is left alone, so a ring in use carries
  // on into the new scene.
  entering_ = true;
  numbering_.clear();
  openers_.clear();
}

bool FocusTracker::present(const Scene& scene, std::size_t index) const {
  // On screen and not covered: a dimmed or transparent control is still where
  // it was.
  if (!scene.active_in_scene(index)) return false;
  const Rect& rect = scene.objects()[index].rect;
  if (rect.w <= 0 || rect.h <= 0) return false;
  if (blocked_ && blocked_->contains(rect.centre_x(), rect.centre_y())) return false;
  const auto hit = scene.button_at(rect.centre_x(), rect.centre_y());
  // Only a hit on a later object counts as cover; without a hit the control is still present,
  // unlike in reachable().
  return !hit || *hit <= index;
}

bool FocusTracker::reachable(const Scene& scene, std::size_t index) const {
  const Rect& rect = scene.objects()[index].rect;
  if (blocked_ && blocked_->contains(rect.centre_x(), rect.centre_y())) return false;
  // An empty hit compares unequal to the index, so a centre where no button takes the tap is
  // unreachable.
  return scene.button_at(rect.centre_x(), rect.centre_y()) == index;
}

std::set<std::string> FocusTracker::renumber(const Scene& scene) {
  std::set<std::string> renewed;
  std::map<std::string, std::vector<std::size_t>> shown;
  const auto& objects = scene.objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto& button = objects[i].button;
    // Enabled is not asked here, so a disabled button that is drawn keeps its place in the count.
    if (!button || !numbered(button->label)) continue;
    if (!scene.active_in_scene(i) || scene.drawn_opacity(i) <= 0) continue;
    shown[button->label].push_back(i);
  }
  for (auto& [label, members] : shown) {
    auto& numbers = numbering_[label];
    // Numbers change only when a member without one appears. With ids 7, 8 and 9 held and 8 gone,
    // 9 is still 3 of 3; if 12 then comes, 7, 9 and 12 are numbered 1 to 3 afresh in reading
    // order.
    const bool all_held = std::all_of(members.begin(), members.end(), [&](std::size_t i) {
      return std::find(numbers.begin(), numbers.end(), objects[i].id) != numbers.end();
    });
    if (all_held) continue;
    std::vector<Rect> rects;
    for (std::size_t i : members) rects.push_back(objects[i].rect);
    numbers.clear();
    for (std::size_t k : reading_order(rects, scene.reading_columns())) {
      numbers.push_back(objects[members[k]].id);
    }
    renewed.insert(label);
  }
  return renewed;
}

namespace {

// A control's text: its own, or else that of the first of its children that has one (they
// follow it in the scene's order).
std::string own_text(const Scene& scene, std::size_t index) {
  const auto& objects = scene.objects();
  if (objects[index].text) return objects[index].text->value;
  for (std::size_t i = index + 1; i < objects.size(); ++i) {
    // Children follow their parent, so the first object whose parent has a lower index ends the
    // search. A higher one marks a deeper descendant, which is passed over.
    if (objects[i].parent != static_cast<int>(index)) {
      if (objects[i].parent < static_cast<int>(index)) break;  // past its children
      continue;
    }
    if (objects[i].text) return objects[i].text->value;
  }
  return "";
}

}  // namespace

std::string FocusTracker::name_of(const Scene& scene, std::size_t index) const {
  const SceneObject& object = scene.objects()[index];
  if (!object.button) return "";
  std::string name = object.button->label;
  if (name.find(text_mark) != std::string::npos) {
    replace_all(name, text_mark, own_text(scene, index));
  }
  for (std::size_t at = name.find(named_text_mark); at != std::string::npos;
       at = name.find(named_text_mark, at)) {
    const std::size_t end = named_text_end(std::string_view(name).substr(at));
    if (end == std::string::npos) break;
    // end counts from at: for "{text:Due}" it is 10, and 10 - 6 - 1 leaves the 3 letters of the
    // name. If no object of that name has a text, the mark is replaced by nothing.
    const std::string target =
        name.substr(at + named_text_mark.size(), end - named_text_mark.size() - 1);
    std::string text;
    for (const SceneObject& other : scene.objects()) {
      if (other.name == target && other.text) {
        text = other.text->value;
        break;
      }
    }
    name.replace(at, end, text);
    at += text.size();
  }
  if (!numbered(name)) return name;
  // A button that no update has numbered says "?" for both; the third of five says 3 and 5.
  std::string position = "?";
  std::string count = "?";
  if (auto it = numbering_.find(name); it != numbering_.end()) {
    const auto& numbers = it->second;
    if (auto at = std::find(numbers.begin(), numbers.end(), object.id); at != numbers.end()) {
      position = std::to_string(at - numbers.begin() + 1);
      count = std::to_string(numbers.size());
    }
  }
  replace_all(name, position_mark, position);
  replace_all(name, count_mark, count);
  return name;
}

void FocusTracker::update(const Scene& scene, std::optional<Rect> blocked) {
  blocked_ = blocked;
  // Has to run before name_of() below, which reads the numbers it sets.
  const std::set<std::string> renewed = renumber(scene);

  const auto& objects = scene.objects();
  std::vector<std::size_t> candidates;
  std::vector<Rect> rects;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const SceneObject& object = objects[i];
    if (!object.button || !object.button->enabled) continue;
    if (object.button->bindings.empty() && object.button->handlers.empty()) continue;
    if (!scene.active_in_scene(i) || scene.drawn_opacity(i) <= 0) continue;
    if (!reachable(scene, i)) continue;
    candidates.push_back(i);
    rects.push_back(object.rect);
  }
  controls_.clear();
  columns_ = scene.reading_columns();
  for (std::size_t k : reading_order(rects, columns_)) {
    const std::size_t i = candidates[k];
    controls_.push_back({objects[i].id, i, objects[i].name, name_of(scene, i), objects[i].rect});
  }

  if (entering_) {
    // Cleared even when the scene has no controls yet: ones that come later do not take the focus
    // by themselves, and the first moving key starts from an end of the order.
    entering_ = false;
    focused_.reset();
    if (!controls_.empty()) focused_ = controls_.front().id;
  } else if (focused_) {
    const SceneObject* object = scene.by_id(*focused_);
    if (object == nullptr) {
      focused_.reset();
    } else {
      const auto index = static_cast<std::size_t>(object - objects.data());
      if (!present(scene, index)) {
        focused_ = opener_for(scene, index);
        // The place is the one stored before the control left, not the object's present rectangle.
        if (!focused_) focused_ = neighbour(focused_rect_);
      } else if (object->button && renewed.count(object->button->label) != 0 &&
                 scene.drawn_opacity(index) <= 0) {
        // An answer spot of the last question, gone with it: the new question's first.
        const auto& numbers = numbering_[object->button->label];
        // The first spot takes the focus only if it is among controls_; otherwise the focus stays
        // on the hidden one.
        for (const Control& control : controls_) {
          if (!numbers.empty() && control.id == numbers.front()) focused_ = control.id;
        }
      }
    }
  }
  // Refreshed on each update, so the place is known once the control goes. The id was found above
  // or comes from controls_, which was built from this scene.
  if (focused_) focused_rect_ = scene.by_id(*focused_)->rect;
}

std::optional<std::uint32_t> FocusTracker::opener_for(const Scene& scene, std::size_t lost) const {
  const auto& objects = scene.objects();
  // Climbs from the lost object through its parents until a negative index. The nearest inactive
  // one decides alone: if it has no recorded opener, or its opener is not in controls_, no outer
  // panel is tried.
  for (int i = static_cast<int>(lost); i >= 0; i = objects[static_cast<std::size_t>(i)].parent) {
    const SceneObject& panel = objects[static_cast<std::size_t>(i)];
    if (panel.active) continue;
    const auto opener = openers_.find(panel.id);
    if (opener == openers_.end()) return std::nullopt;
    for (const Control& control : controls_) {
      if (control.id == opener->second) return control.id;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> FocusTracker::neighbour(Rect lost) const {
  if (controls_.empty()) return std::nullopt;
  // A control that took its place (the sound switch's other half) keeps the focus there.
  for (const Control& control : controls_) {
    if (control.rect.contains(lost.centre_x(), lost.centre_y())) return control.id;
  }
  std::vector<Rect> rects;
  for (const Control& control : controls_) rects.push_back(control.rect);
  rects.push_back(lost);
  const std::vector<std::size_t> order = reading_order(rects, columns_);
  // lost went in last, so its index is controls_.size(). With three controls and an order of 0, 3,
  // 1, 2 it stands at 1 and control 1 follows; with 0, 1, 2, 3 it is last and control 2 gets the
  // focus.
  const auto at = static_cast<std::size_t>(std::find(order.begin(), order.end(), controls_.size()) -
                                           order.begin());
  // The one after it takes its place; at the end of the order, the one before.
  if (at + 1 < order.size()) return controls_[order[at + 1]].id;
  return controls_[order[at - 1]].id;
}

void FocusTracker::focus_on(std::uint32_t id, const Rect& rect) {
  focused_ = id;
  focused_rect_ = rect;
}

// Null while the focused object is dimmed, faded or otherwise out of controls_. The pointer lasts
// only until update() rebuilds the list.
const Control* FocusTracker::focused_control() const {
  if (!focused_) return nullptr;
  for (const Control& control : controls_) {
    if (control.id == *focused_) return &control;
  }
  return nullptr;
}

bool FocusTracker::move(const Scene& scene, Key key) {
  int step = 0;
  switch (key) {
    case Key::tab:
    case Key::right:
    case Key::down:
      step = 1;
      break;
    case Key::shift_tab:
    case Key::left:
    case Key::up:
      step = -1;
      break;
    case Key::enter:
    case Key::space:
    case Key::escape:
      return false;
  }
  if (controls_.empty()) return false;
  const auto before = focused_;
  // Where the focus is now, in the order or (dimmed, faded) between its
  // members.
  std::vector<std::uint32_t> ids;
  std::vector<Rect> rects;
  for (const Control& control : controls_) {
    ids.push_back(control.id);
    rects.push_back(control.rect);
  }
  std::optional<std::size_t> here;
  if (focused_) {
    if (auto it = std::find(ids.begin(), ids.end(), *focused_); it != ids.end()) {
      here = static_cast<std::size_t>(it - ids.begin());
    } else if (const SceneObject* object = scene.by_id(*focused_)) {
      // An object outside the order joins it for this walk only, so the step goes to what lies
      // next to it. At least one control is there too, so the step always leaves it.
      ids.push_back(object->id);
      rects.push_back(object->rect);
      here = ids.size() - 1;
    }
  }
  const std::vector<std::size_t> order = reading_order(rects, scene.reading_columns());
  const std::size_t n = order.size();
  // Adding n before taking 1 keeps the unsigned sum from passing below zero: with n 4, back from 0
  // is 3.
  const auto next = [&](std::size_t at) { return step > 0 ? (at + 1) % n : (at + n - 1) % n; };
  // Without a focus, forward begins at the first control and back at the last.
  std::size_t at = step > 0 ? 0 : n - 1;
  if (here) {
    at = next(
        static_cast<std::size_t>(std::find(order.begin(), order.end(), *here) - order.begin()));
  }
  focused_ = ids[order[at]];
  focused_rect_ = rects[order[at]];
  return focused_ != before;
}

std::vector<DrawItem> FocusTracker::ring(const Scene& scene) const {
  if (!ring_shown_ || !focused_) return {};
  const SceneObject* object = scene.by_id(*focused_);
  if (object == nullptr) return {};
  const auto index = static_cast<std::size_t>(object - scene.objects().data());
  if (!present(scene, index)) return {};
  const Rect& rect = object->rect;
  float radius = 0;
  if (object->box) radius = std::min({object->box->radius, rect.w / 2, rect.h / 2});
  // With bands of 6, 8 and 6, outer is 20 and dark_outer is 14: the dark band covers 6 to 14 units
  // from the edge, and light shows on both sides of it.
  const float outer = 2 * focus_ring_band + focus_ring_dark_band;
  const float dark_outer = focus_ring_band + focus_ring_dark_band;
  DrawItem light;
  light.name = "focus_ring";
  light.rect = grown(rect, outer);
  light.box = BoxStyle{{0, 0, 0, 0}, radius + outer, focus_ring_light, outer};
  DrawItem dark;
  dark.name = "focus_ring_dark";
  dark.rect = grown(rect, dark_outer);
  dark.box = BoxStyle{{0, 0, 0, 0}, radius + dark_outer, focus_ring_dark, focus_ring_dark_band};
  // The light band is 20 wide, so the dark one has to follow and be drawn over it.
  return {light, dark};
}

}  // namespace bw::engine
