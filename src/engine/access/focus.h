#pragma once
// Keyboard focus over a scene's controls, the same for every frontend.
//
// A control can take the focus when a sighted user could see it and tap it: an active,
// enabled button with a rectangle, drawn (its group opacity above 0), bound to something, and
// the one a tap at its centre reaches (not under an open panel, the banner or another
// button). Tab and the arrow keys walk these in reading order (rows from the top, left to
// right within a row) and wrap at the ends; Enter and Space tap the focused control at its
// centre, through the same path as any tap.
//
// On a new scene the focus goes to its first control. It stays on its control while that
// is only disabled or made transparent (a quiz answer dims or fades it: the user stays where
// they were, and Tab goes on from there). When the control leaves the screen (deactivated,
// or covered by a panel) the focus goes back to the control that opened the panel, when a
// panel closed, else to the control that took its place (the other half of the sound
// switch), else to its neighbour in reading order. A hidden answer spot that the next
// question does not show again hands the focus to that question's first spot.
//
// The focus ring shows after the first key that moves or uses the focus and hides on a
// tap, so that pointer users see the screens as they are drawn.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/draw_list.h"
#include "engine/scene/geometry.h"

namespace bw::engine {

class Scene;

enum class Key { tab, shift_tab, left, right, up, down, enter, space, escape };

// "tab", "shift+tab", "left", "right", "up", "down", "enter", "space",
// "escape".
std::optional<Key> key_named(std::string_view name);
std::string_view key_name(Key key);

// A fault of a control's name in the scene data (none, or an unknown
// placeholder), or none.
std::optional<std::string> label_fault(std::string_view label);

// Indices into rects in reading order: a row starts at the topmost remaining
// centre and takes every rectangle whose centre lies within the first one's
// height; left to right within a row. Where the screen splits into columns (x
// positions, ascending: a scene's reading columns), each column is read whole,
// the leftmost first, a rectangle in the column its centre lies in.
std::vector<std::size_t> reading_order(const std::vector<Rect>& rects,
                                       const std::vector<float>& columns = {});

// A control as the keyboard and a screen reader see it.
struct Control {
  std::uint32_t id = 0;
  std::size_t index = 0;  // in the scene's objects
  std::string object;     // the object's name
  std::string name;       // its accessible name, with its place filled in
  Rect rect;
};

// The ring's colours: a dark band between two light ones, so that one of them
// stands out from anything under it.
inline constexpr Color focus_ring_light{255, 255, 255, 255};
inline constexpr Color focus_ring_dark{20, 27, 43, 255};
// Band widths in scene units, from the control's edge outwards: light, dark,
// light.
inline constexpr float focus_ring_band = 6;
inline constexpr float focus_ring_dark_band = 8;

class FocusTracker {
 public:
  // A new scene: numbering and focus start again; the next update focuses the
  // first control.
  void enter_scene();
  // Brings the controls and the focus up to date with the scene. blocked: an
  // area drawn over the scene that takes the taps landing on it (the banner).
  void update(const Scene& scene, std::optional<Rect> blocked);

  // The focusable controls in focus order, as of the last update.
  const std::vector<Control>& controls() const { return controls_; }
  // The scene's reading columns (Scene::reading_columns), as of the last update.
  const std::vector<float>& columns() const { return columns_; }
  // The focused object, in the order or not (a dimmed or faded one keeps the
  // focus).
  std::optional<std::uint32_t> focused() const { return focused_; }
  // The focused control when it is in the order: the one Enter and Space tap.
  const Control* focused_control() const;
  // The accessible name of any button of the scene, with its place filled in.
  std::string name_of(const Scene& scene, std::size_t index) const;

  // Tab, Shift+Tab and the arrows move the focus (right and down as Tab); true
  // when it changed. Other keys do nothing here.
  bool move(const Scene& scene, Key key);
  // A tap on a control gives it the focus, as a click does in a browser.
  void focus_on(std::uint32_t id, const Rect& rect);
  void set_ring_shown(bool shown) { ring_shown_ = shown; }
  bool ring_shown() const { return ring_shown_; }
  // A button that showed a panel: the focus comes back to it when the panel
  // closes.
  void opened_by(std::uint32_t panel, std::uint32_t opener) { openers_[panel] = opener; }

  // The ring around the focused object while it is shown and the object is on
  // screen: boxes without fill, drawn last.
  std::vector<DrawItem> ring(const Scene& scene) const;

 private:
  bool present(const Scene& scene, std::size_t index) const;
  bool reachable(const Scene& scene, std::size_t index) const;
  // The names whose members were numbered afresh.
  std::set<std::string> renumber(const Scene& scene);
  std::optional<std::uint32_t> neighbour(Rect lost) const;
  std::optional<std::uint32_t> opener_for(const Scene& scene, std::size_t lost) const;

  std::vector<Control> controls_;
  std::vector<float> columns_;  // the scene's reading columns, as of the last update
  std::optional<std::uint32_t> focused_;
  Rect focused_rect_;
  bool entering_ = true;
  bool ring_shown_ = false;
  std::optional<Rect> blocked_;
  // For each name with a place in it, its members in their numbered order; they
  // keep their numbers while some of them leave the screen, and are numbered
  // afresh when one comes.
  std::map<std::string, std::vector<std::uint32_t>> numbering_;
  std::map<std::uint32_t, std::uint32_t> openers_;
};

}  // namespace bw::engine
