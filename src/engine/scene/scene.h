#pragma once
// The scene model: a scene definition as the content describes it, and the scene in play,
// a fresh copy of the definition's objects for one visit, with ids unique within the run.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/geometry.h"
#include "engine/scene/screen_shape.h"

namespace bw::engine {

// The argument a scene control passes to an operation.
using Argument = std::variant<std::string, std::int32_t>;

// What a tap on a button does, from the scene data: call an operation of the scene's
// controller (or its banner component), or show or hide another object of the scene.
struct Binding {
  enum class Kind { call, show, hide };
  Kind kind = Kind::call;
  std::string target;  // the operation, or the object shown or hidden
  std::optional<Argument> arg;

  // "operation(argument)", "show(name)", "hide(name)"; as the headless dump lists them.
  std::string describe() const;
};

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

struct TextStyle {
  std::string value;
  std::string font;  // asset path; empty: the frontend's default font
  float size = 48;
  Color color{0, 0, 0, 255};
  HAlign align = HAlign::center;
  VAlign valign = VAlign::middle;
};

struct BoxStyle {
  Color fill{255, 255, 255, 255};
  float radius = 0;
  std::optional<Color> border;
  float border_width = 0;
};

struct Button {
  bool enabled = true;
  // The control's accessible name, as a screen reader says it and the dump
  // shows it. In a group of like controls named by place, "{position}" and
  // "{count}" stand for where it is among them in reading order ("Picture
  // {position} of {count}").
  std::string label;
  // Above 0, the button takes taps within this distance of its rectangle's centre instead
  // of inside the rectangle: a round answer spot whose tap area reaches past its drawn ring.
  float reach = 0;
  std::vector<Binding> bindings;                // from the scene data; never removed
  std::vector<std::function<void()>> handlers;  // attached at run time

  // Whether a tap at the point (scene coordinates) lands on a button at rect.
  bool takes(const Rect& rect, float x, float y) const;
};

// Where a drawn structure lies, for taps that are not a button's: a grid of cells laid over
// the object's rectangle, and in each row the runs of cells the structure covers. A tap on
// a covered cell runs the bindings; of two areas under a tap, the smaller takes it.
struct TapArea {
  int columns = 0;
  int rows = 0;
  // Per row, [start, length, start, length, ...] in cells, ascending and apart.
  std::vector<std::vector<std::int32_t>> runs;
  std::int64_t cells = 0;  // how many cells the runs cover
  std::vector<Binding> bindings;

  // Whether the point (scene coordinates) falls on a covered cell of the area laid over rect.
  bool covers(const Rect& rect, float x, float y) const;
};

// Where an object lies in its scene's wide layout (for a screen wider than tall), and how
// much larger or smaller it draws there than in the tall one: its text, its corners, its
// border and its tap reach scale by `scale`.
struct WidePlace {
  Rect rect;
  float scale = 1;
};

struct SceneObject {
  std::string name;
  Rect rect;
  std::optional<WidePlace>
      wide;  // given for every object with a rect where the scene lays out wide
  bool active = true;
  float opacity = 1;
  std::optional<std::string> picture;  // the asset path shown; none when nothing is
  // The picture drawn as a mask in this colour: its shape (its alpha) filled with the tint,
  // the tint's own alpha multiplied in. Masks are white, so both frontends draw it alike.
  std::optional<Color> tint;
  std::optional<TextStyle> text;
  std::optional<BoxStyle> box;
  std::optional<Button> button;
  std::optional<TapArea> area;
  bool controller = false;
  std::optional<std::string> click_sound;  // the controller's click sound
  // Said by a polite live region when the object comes into view, and again
  // when its text or picture changes while it is in view; see
  // engine/announcer.h for the placeholders.
  std::optional<std::string> announce;
  bool ad_manager = false;
  // The scene's stage: a pinch zooms what is drawn wholly inside this rectangle (a learning
  // scene's diagram with its labels), clipped to it (engine/scene/stage_zoom.h).
  bool zoom_stage = false;
  int parent = -1;       // index in the scene's objects, -1 at the top
  std::uint32_t id = 0;  // 0 in a definition; unique within the run in play
};

struct SceneDefinition {
  std::string name;
  std::string file;  // where it came from, for messages
  Size size;
  // The size of the scene's wide layout; none: a screen wider than tall letterboxes the scene.
  std::optional<Size> wide_size;
  // Where the wide layout splits into columns (x, ascending): a screen reader and the
  // keyboard read each column whole, the leftmost first (the diagram's spots, then the
  // controls beside it), where rows across the screen would mix them.
  std::vector<float> wide_columns;
  Color background{255, 255, 255, 255};
  // Depth first, a parent before its children: the drawing order.
  std::vector<SceneObject> objects;
  int controller = -1;
  int ad_manager = -1;

  // Index of the object of that name, active or not.
  std::optional<std::size_t> index_of(const std::string& name) const;
};

class Scene {
 public:
  // Copies the definition's objects and numbers them from first_id on.
  Scene(std::shared_ptr<const SceneDefinition> definition, std::uint32_t first_id);

  const SceneDefinition& definition() const { return *definition_; }
  const std::string& name() const { return definition_->name; }
  // The scene's size as shown: the definition's, or taller on a taller screen.
  Size size() const { return size_; }
  // Lays the objects out for the scene grown to that height, between the insets (see
  // screen_shape.h); its own height and no insets put them back where the definition has them.
  void grow_to(float height, SafeInsets insets = {});
  // Lays the objects out in the wide layout grown to that size, between the insets (see
  // screen_shape.h); the definition must have one.
  void lay_out_wide(Size size, SafeInsets insets = {});
  // Lays the scene out for a screen of that shape (height over width), its insets given as
  // shares of the screen's width: the wide layout on a screen wider than tall where the scene
  // has one, else grown as tall as the screen (screen_shape.h).
  void fit_screen(float screen_shape, SafeInsets insets_per_width = {});
  // Whether the objects lie where the wide layout puts them.
  bool wide() const { return wide_; }
  // What the system draws over at the screen's edges, in scene units.
  SafeInsets insets() const { return insets_; }
  // Where the scene as laid out splits into columns read one after another (x, ascending);
  // none where it reads in rows across its width.
  const std::vector<float>& reading_columns() const { return reading_columns_; }
  std::vector<SceneObject>& objects() { return objects_; }
  const std::vector<SceneObject>& objects() const { return objects_; }

  // The object with that id, or none (an id of another visit finds nothing).
  SceneObject* by_id(std::uint32_t id);
  const SceneObject* by_id(std::uint32_t id) const;
  std::optional<std::size_t> index_of(const std::string& name) const {
    return definition_->index_of(name);
  }

  // Active in the scene: it and every ancestor are active.
  bool active_in_scene(std::size_t index) const;
  // Its own opacity multiplied by its ancestors'.
  float drawn_opacity(std::size_t index) const;
  // Under a disabled button (or one itself): drawn dimmed.
  bool dimmed(std::size_t index) const;
  // The topmost active, enabled button whose rectangle holds the point, preferring one that
  // is drawn: a transparent button takes a tap only where no drawn button lies under it.
  std::optional<std::size_t> button_at(float x, float y) const;
  // The smallest active tap area that covers the point, whatever its opacity (the later one
  // of two of a size); none where no area does.
  std::optional<std::size_t> area_at(float x, float y) const;

 private:
  // Puts the objects at those rectangles, measured as the tall or the wide layout has them.
  void place(const std::vector<Rect>& rects, bool wide);

  std::shared_ptr<const SceneDefinition> definition_;
  std::vector<SceneObject> objects_;
  std::uint32_t first_id_;
  Size size_;
  SafeInsets insets_;
  std::vector<float> reading_columns_;
  bool wide_ = false;
};

}  // namespace bw::engine
