/*
 * Turns a drawn scene into a description that assistive technology can follow, and writes that
 * description as JSON. The scene's texts are first filtered down to those a user can see, then
 * merged with the controls, the focus and the picture words into one layer; the key test and the
 * JSON writer only read the finished layer. Words and texts are placed by counting the controls
 * before them, so the list of controls must be complete, with a focused control that was missing
 * put back, before anything is placed against it.
 */
#include "engine/access/access_layer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/run/session.h"
#include "engine/scene/scene.h"

namespace bw::engine {

namespace {

// Where a rectangle falls in reading order among the controls (already in that
// order): how many of them come before it.
std::size_t place_among(const std::vector<LayerControl>& controls, const Rect& rect,
                        const std::vector<float>& columns) {
  // The rectangle goes in last, so its index is controls.size(), and where that index turns up in
  // the reading order is the answer. With three controls and an order of 0, 3, 1, 2 the result is
  // 1: one control comes before it.
  std::vector<Rect> rects;
  rects.reserve(controls.size() + 1);
  for (const LayerControl& control : controls) rects.push_back(control.rect);
  rects.push_back(rect);
  const std::vector<std::size_t> order = reading_order(rects, columns);
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), controls.size()) -
                                  order.begin());
}

// Whether the object at ancestor lies above index in the scene's tree.
bool is_ancestor(const Scene& scene, std::size_t ancestor, std::size_t index) {
  // The walk starts at the parent, so an object is not its own ancestor. A negative parent marks
  // the top of the tree, which is why the cast comes only after the test.
  for (int at = scene.objects()[index].parent; at >= 0;
       at = scene.objects()[static_cast<std::size_t>(at)].parent) {
    if (static_cast<std::size_t>(at) == ancestor) return true;
  }
  return false;
}

// The button the text is the label of (see ShownText::label_of), or 0.
std::uint32_t label_of(const Scene& scene, std::size_t index) {
  const Rect& rect = scene.objects()[index].rect;
  // Walks back from the text towards the first object drawn, so the first active button found
  // under the text's centre is the topmost one there. The test comes before the decrement, so
  // index 0 is still visited and the unsigned counter does not wrap inside the loop.
  for (std::size_t i = index; i-- > 0;) {
    const SceneObject& object = scene.objects()[i];
    if (!object.button || !scene.active_in_scene(i)) continue;
    if (!object.rect.contains(rect.centre_x(), rect.centre_y())) continue;
    // The search ends at this button either way. If the text is not inside it, a lower button that
    // does hold the text is not tried.
    return is_ancestor(scene, i, index) ? object.id : 0;
  }
  return 0;
}

// Covered: something drawn after the text that takes taps (an open panel over the screen, a
// button) lies over its centre.
bool is_covered(const Scene& scene, std::size_t index) {
  const Rect& rect = scene.objects()[index].rect;
  const auto& objects = scene.objects();
  for (std::size_t i = index + 1; i < objects.size(); ++i) {
    const SceneObject& object = objects[i];
    // A button with neither a box nor a picture is only a tap area: it draws nothing, so it hides
    // nothing.
    if (!object.button || !(object.box || object.picture)) continue;
    if (!object.rect.contains(rect.centre_x(), rect.centre_y())) continue;
    // A closed panel is still among the objects, so one that is inactive or fully transparent must
    // not count as a cover.
    if (scene.active_in_scene(i) && scene.drawn_opacity(i) > 0) return true;
  }
  return false;
}

// The size test keeps a bare "_title" from counting as a title. The level is one more than the
// number of underscores, capped at 6: "a_b_c_d_e_f_title" has six, which would give 7, and gets 6.
int heading_level(const std::string& name) {
  const bool title =
      name == "title" || (name.size() > 6 && name.compare(name.size() - 6, 6, "_title") == 0);
  if (!title) return 0;
  return std::min<int>(6, 1 + static_cast<int>(std::count(name.begin(), name.end(), '_')));
}

// Page coordinates to a tenth of a pixel: enough to place an element, and free
// of a float's binary noise.
double tenth(float value) { return std::round(static_cast<double>(value) * 10) / 10; }

}  // namespace

std::vector<ShownText> texts_in_view(const Scene& scene, std::optional<Rect> blocked) {
  std::vector<ShownText> found;
  const auto& objects = scene.objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const SceneObject& object = objects[i];
    if (!object.text || object.text->value.empty()) continue;
    const Rect& rect = object.rect;
    if (rect.w <= 0 || rect.h <= 0 || !scene.active_in_scene(i) || scene.drawn_opacity(i) <= 0) {
      continue;
    }
    // Only the centre decides: a text partly under the blocked area stays in as long as its centre
    // is clear of it.
    if (blocked && blocked->contains(rect.centre_x(), rect.centre_y())) continue;
    if (is_covered(scene, i)) continue;
    found.push_back(
        {object.name, object.text->value, rect, heading_level(object.name), label_of(scene, i)});
  }
  std::vector<Rect> rects;
  rects.reserve(found.size());
  for (const ShownText& text : found) rects.push_back(text.rect);
  std::vector<ShownText> ordered;
  ordered.reserve(found.size());
  // The order is a list of indexes into found. Each may come only once, because its text is moved
  // out here.
  for (const std::size_t at : reading_order(rects, scene.reading_columns())) {
    ordered.push_back(std::move(found[at]));
  }
  return ordered;
}

AccessLayer access_layer(std::string scene, const std::vector<Control>& controls,
                         const std::optional<Control>& focus, bool ring,
                         const std::vector<PictureWord>& words,
                         const std::vector<ShownText>& all_texts,
                         const std::vector<float>& columns) {
  AccessLayer layer;
  layer.scene = std::move(scene);
  for (const Control& control : controls) {
    // Controls handed in are all marked available; only a focused control added below can be
    // unavailable.
    layer.controls.push_back({control.id, control.object, control.name, control.rect, true});
  }
  if (focus) {
    layer.focus = focus->id;
    const bool in_order =
        std::any_of(layer.controls.begin(), layer.controls.end(),
                    [&](const LayerControl& control) { return control.id == focus->id; });
    // The focus can rest on an object that is not among the controls at the moment. It is inserted
    // at its reading place instead of being dropped, so the user's position is kept, and marked as
    // unavailable.
    if (!in_order) {
      const std::size_t at = place_among(layer.controls, focus->rect, columns);
      layer.controls.insert(layer.controls.begin() + static_cast<std::ptrdiff_t>(at),
                            {focus->id, focus->object, focus->name, focus->rect, false});
    }
  }
  layer.ring = ring;
  // Drops the texts that a control's name already says. The inserted focused control counts as
  // well, so its label is not read twice, while the label of a button that is not in the layer
  // stays as a text of its own.
  std::vector<ShownText> read;
  for (const ShownText& shown : all_texts) {
    const bool named =
        std::any_of(layer.controls.begin(), layer.controls.end(),
                    [&](const LayerControl& control) { return control.id == shown.label_of; });
    if (!named) read.push_back(shown);
  }
  const std::vector<ShownText>& texts = read;
  // The words and texts in one reading order among themselves.
  std::vector<Rect> rects;
  rects.reserve(words.size() + texts.size());
  for (const PictureWord& shown : words) rects.push_back(shown.rect);
  for (const ShownText& shown : texts) rects.push_back(shown.rect);
  std::vector<std::size_t> order(rects.size());
  const std::vector<std::size_t> in_order = reading_order(rects, columns);
  // Turns the list round: in_order gives the item at each place, order gives the place of each
  // item. An in_order of 2, 0, 1 becomes an order of 1, 2, 0.
  for (std::size_t place = 0; place < in_order.size(); ++place) order[in_order[place]] = place;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const PictureWord& shown = words[i];
    layer.words.push_back({shown.object, shown.word, shown.rect,
                           place_among(layer.controls, shown.rect, columns), order[i]});
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The texts' rectangles were added after those of the words, hence the offset: with two words,
    // the first text is item 2.
    layer.texts.push_back(
        {texts[i], place_among(layer.controls, texts[i].rect, columns), order[words.size() + i]});
  }
  return layer;
}

// The layer holds copies, so it does not follow the session; it has to be built again after a
// change.
AccessLayer access_layer(const Session& session) {
  return access_layer(session.scene_name(), session.controls(), session.focus(),
                      session.focus_ring_shown(), session.picture_words(), session.texts_in_view(),
                      session.reading_columns());
}

bool takes_key(const AccessLayer& layer, Key key) {
  const auto available = [](const LayerControl& control) { return control.available; };
  switch (key) {
    case Key::escape:
      return true;
    case Key::enter:
    case Key::space:
      // A focused control that is unavailable leaves the key to the host, just as having no focus
      // does.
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
      // No focus is needed here, but an available control is: a layer holding only an unavailable
      // focused control does not take these keys.
      return std::any_of(layer.controls.begin(), layer.controls.end(), available);
  }
  return false;
}

std::string access_layer_json(const AccessLayer& layer,
                              const std::vector<std::string>& announcements,
                              const std::function<Rect(const Rect&)>& to_page) {
  using nlohmann::ordered_json;
  // The mapping to the page comes first and the rounding last, so the tenths are of the page's
  // units: 12.34 is written as 12.3.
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
  // Stays null when nothing has the focus, since an empty optional equals no control's id.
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
                     {"after", word.after},
                     {"order", word.order}});
  }
  out["words"] = words;
  ordered_json texts = ordered_json::array();
  for (const LayerText& text : layer.texts) {
    texts.push_back({{"object", text.shown.object},
                     {"text", text.shown.text},
                     {"heading", text.shown.heading},
                     {"rect", rect_json(text.shown.rect)},
                     {"after", text.after},
                     {"order", text.order}});
  }
  out["texts"] = texts;
  out["announcements"] = announcements;
  // An indent of -1 keeps the output on one line, and false leaves non-ASCII letters as UTF-8.
  // Bytes that are not valid UTF-8 are replaced, where the default handler would throw and lose
  // the whole layer.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace bw::engine
