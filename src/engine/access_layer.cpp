/*
 * Builds a plain snapshot of a scene's controls, focus and picture words, then answers questions
 * from it. The Session overload gathers the engine's state and hands it to the main builder, which
 * settles the control list before placing the words among it. Key handling and the JSON output
 * read just the finished layer, so both describe the same moment.
 */
#include "engine/access_layer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/session.h"

namespace bw::engine {

namespace {

// Where a rectangle falls in reading order among the controls (already in that
// order): how many of them come before it.
std::size_t place_among(const std::vector<LayerControl>& controls, const Rect& rect) {
  // The rectangle goes in last, so its index is controls.size(), and finding that index in the
  // order gives the count before it. With three controls and the order 0, 3, 1, 2 the answer is 1.
  std::vector<Rect> rects;
  rects.reserve(controls.size() + 1);
  for (const LayerControl& control : controls) rects.push_back(control.rect);
  rects.push_back(rect);
  const std::vector<std::size_t> order = reading_order(rects);
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), controls.size()) -
                                  order.begin());
}

// Page coordinates to a tenth of a pixel: enough to place an element, and free
// of a float's binary noise.
double tenth(float value) { return std::round(static_cast<double>(value) * 10) / 10; }

}  // namespace

AccessLayer access_layer(std::string scene, const std::vector<Control>& controls,
                         const std::optional<Control>& focus, bool ring,
                         const std::vector<PictureWord>& words) {
  AccessLayer layer;
  layer.scene = std::move(scene);
  for (const Control& control : controls) {
    layer.controls.push_back({control.id, control.object, control.name, control.rect, true});
  }
  if (focus) {
    layer.focus = focus->id;
    const bool in_order =
        std::any_of(layer.controls.begin(), layer.controls.end(),
                    [&](const LayerControl& control) { return control.id == focus->id; });
    // A focused control missing from the list is put in at its reading position, marked
    // unavailable, so that the layer's focus id still matches an entry.
    if (!in_order) {
      const std::size_t at = place_among(layer.controls, focus->rect);
      layer.controls.insert(layer.controls.begin() + static_cast<std::ptrdiff_t>(at),
                            {focus->id, focus->object, focus->name, focus->rect, false});
    }
  }
  layer.ring = ring;
  // Words are placed after that insertion because their counts index the final list. With controls
  // A and C and focus B put between them, a word below C gets 3, not 2.
  for (const PictureWord& shown : words) {
    layer.words.push_back(
        {shown.object, shown.word, shown.rect, place_among(layer.controls, shown.rect)});
  }
  return layer;
}

AccessLayer access_layer(const Session& session) {
  return access_layer(session.scene_name(), session.controls(), session.focus(),
                      session.focus_ring_shown(), session.picture_words());
}

bool takes_key(const AccessLayer& layer, Key key) {
  const auto available = [](const LayerControl& control) { return control.available; };
  switch (key) {
    case Key::escape:
      return true;
    case Key::enter:
    case Key::space:
      // A focused control that is unavailable leaves Enter and Space to the host.
      return layer.focus &&
             std::any_of(layer.controls.begin(), layer.controls.end(), [&](const auto& control) {
               return control.id == *layer.focus && control.available;
             });
    case Key::tab:
    case Key::shift_tab:
    case Key::left:
    case Key::right:
    case Key::up:
    case Key::down:
      // An unavailable focused control doesn't count here, so a layer holding nothing else takes
      // neither Tab nor the arrows.
      return std::any_of(layer.controls.begin(), layer.controls.end(), available);
  }
  return false;
}

std::string access_layer_json(const AccessLayer& layer,
                              const std::vector<std::string>& announcements,
                              const std::function<Rect(const Rect&)>& to_page) {
  using nlohmann::ordered_json;
  const auto rect_json = [&](const Rect& scene_rect) {
    const Rect r = to_page(scene_rect);
    return ordered_json::array({tenth(r.x), tenth(r.y), tenth(r.w), tenth(r.h)});
  };
  ordered_json out;
  out["scene"] = layer.scene;
  ordered_json controls = ordered_json::array();
  for (const LayerControl& control : layer.controls) {
    controls.push_back({{"object", control.object},
                        {"name", control.name},
                        {"rect", rect_json(control.rect)},
                        {"available", control.available}});
  }
  out["controls"] = controls;
  // Stays null when nothing has the focus, since an empty optional equals no id. The page gets the
  // object's name, as ids are not written out.
  ordered_json focus = nullptr;
  for (const LayerControl& control : layer.controls) {
    if (layer.focus == control.id) focus = control.object;
  }
  out["focus"] = focus;
  out["ring"] = layer.ring;
  ordered_json words = ordered_json::array();
  for (const LayerWord& word : layer.words) {
    words.push_back({{"object", word.object},
                     {"word", word.word},
                     {"rect", rect_json(word.rect)},
                     {"after", word.after}});
  }
  out["words"] = words;
  out["announcements"] = announcements;
  // An indent of -1 keeps the output on one line, and the replace handler substitutes invalid
  // UTF-8 where the default would throw.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace bw::engine
