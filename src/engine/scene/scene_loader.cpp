/*
 * Turns the JSON text of one scene into a SceneDefinition, or throws a ContentError that says
 * where in the content the fault lies. One Reader serves one load: it parses the text, reads the
 * scene's own fields, then walks the object tree depth first into a flat list where a parent
 * precedes its children. Each reader checks a value's type and range before converting it. What
 * can only be judged with the whole list at hand, such as places in the wide layout, the single
 * controller and the targets of show and hide, waits for a last pass over the finished scene.
 */
#include "engine/scene/scene_loader.h"

#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/resolver.h"
#include "engine/limits.h"
#include "engine/scene/operations.h"

namespace bw::engine {

namespace {

using nlohmann::json;

// Holds what has to be remembered between objects: the names seen, the show and hide targets still
// to be checked, and the scene's wide rest. This state is filled as the reading goes on and is not
// reset, so a second read on the same Reader would find the first scene's names taken.
class Reader {
 public:
  explicit Reader(const SceneLoadOptions& options) : options_(options) {}

  // Works in three stages: the size check, the parse, and the reading of the parsed document.
  // Exceptions of the JSON library are turned into ContentError at the last two, so that the
  // message starts with the file. The definition returned holds copies of the strings and numbers,
  // so neither the text nor the parsed document has to outlive the call.
  SceneDefinition read(std::string_view text) {
    // Checked before parsing, because the parsed tree takes memory in proportion to the text. A
    // text of just the limit is still accepted.
    if (text.size() > limits::max_content_file_bytes) {
      fail_scene("", std::to_string(text.size()) + " bytes, more than the " +
                         std::to_string(limits::max_content_file_bytes) + " a scene may have");
    }
    // Declared outside the try block because the reading below works on pointers into this
    // document; it must stay alive and unchanged until read_document returns.
    json document;
    try {
      // A number too large for a double, such as 1e999, makes the parser throw out_of_range. That
      // type derives from json::exception, so its handler has to come first or the general one
      // would report the text as invalid JSON.
      document = json::parse(text);
    } catch (const json::out_of_range& e) {
      throw ContentError(options_.file + ": a number out of range: " + e.what());
    } catch (const json::exception& e) {
      throw ContentError(options_.file + ": not valid JSON: " + e.what());
    }
    try {
      return read_document(document);
    } catch (const json::exception& e) {
      // Every field is checked for its type before it is read; this is the net under that.
      throw ContentError(options_.file + ": unexpected content: " + e.what());
    }
  }

 private:
  // The order of the steps matters: "wide_rest" and "wide_columns" are judged against the size
  // that "wide" sets, and check_scene needs the whole object list.
  SceneDefinition read_document(const json& document) {
    if (!document.is_object()) fail_scene("", "expected a JSON object at the top");
    // Refusing unknown fields means that a misspelt optional field, say "backgroud", is reported
    // instead of quietly leaving the default in place.
    for (const auto& [key, value] : document.items()) {
      if (key != "scene" && key != "size" && key != "wide" && key != "wide_rest" &&
          key != "wide_columns" && key != "background" && key != "objects") {
        fail_scene(key, "unknown field");
      }
    }

    SceneDefinition scene;
    scene.file = options_.file;
    const json* name = find(document, "scene");
    if (name == nullptr || !name->is_string() || name->get<std::string>().empty()) {
      fail_scene("scene", "expected the scene's name as a string");
    }
    scene.name = name->get<std::string>();
    // The comparison is made only when the caller gives an expected name; otherwise any non-empty
    // name passes.
    if (!options_.expected_name.empty() && scene.name != options_.expected_name) {
      fail_scene("scene", "expected \"" + options_.expected_name + "\" (the file's name), got \"" +
                              scene.name + "\"");
    }

    const json* size = find(document, "size");
    // The tests run from left to right and stop at the first failure, so the elements are looked
    // at only once the value is known to be an array of two. A side of 0 is refused, a side equal
    // to the limit accepted.
    if (size == nullptr || !size->is_array() || size->size() != 2 ||
        !in_range(size->at(0), 0, limits::max_scene_side, false) ||
        !in_range(size->at(1), 0, limits::max_scene_side, false)) {
      fail_scene("size", "expected [width, height], two numbers above 0 and up to " +
                             number_text(limits::max_scene_side));
    }
    scene.size = {size->at(0).get<float>(), size->at(1).get<float>()};

    // Without this field wide_size stays unset, and any wide place, wide rest or column in the
    // scene is then an error. The width must be strictly greater than the height: [1000, 1000] is
    // refused.
    if (const json* wide = find(document, "wide")) {
      if (!wide->is_array() || wide->size() != 2 ||
          !in_range(wide->at(0), 0, limits::max_scene_side, false) ||
          !in_range(wide->at(1), 0, limits::max_scene_side, false) ||
          !(wide->at(0).get<double>() > wide->at(1).get<double>())) {
        fail_scene("wide",
                   "expected the wide layout's [width, height], wider than tall, two "
                   "numbers above 0 and up to " +
                       number_text(limits::max_scene_side));
      }
      scene.wide_size = Size{wide->at(0).get<float>(), wide->at(1).get<float>()};
    }
    if (const json* rest = find(document, "wide_rest")) {
      const double c = limits::max_coordinate;
      // The first four numbers may be negative, since they are points; the scale may not be 0,
      // which would shrink the objects it moves to nothing.
      const bool ok = scene.wide_size && rest->is_array() && rest->size() == 5 &&
                      in_range(rest->at(0), -c, c) && in_range(rest->at(1), -c, c) &&
                      in_range(rest->at(2), -c, c) && in_range(rest->at(3), -c, c) &&
                      in_range(rest->at(4), 0, limits::max_wide_scale, false);
      if (!ok) {
        fail_scene("wide_rest",
                   "expected [from x, from y, to x, to y, scale] where the scene has a wide "
                   "layout: the point of the tall layout that the objects without a wide place "
                   "of their own move to, scaled about it by a scale above 0 and up to " +
                       number_text(limits::max_wide_scale));
      }
      // Kept in the Reader and not in the scene: place_wide uses it up by writing a place into
      // each object that depends on it, so the finished definition carries only the results.
      wide_rest_ = std::array<float, 5>{};
      for (std::size_t i = 0; i < 5; ++i) (*wide_rest_)[i] = rest->at(i).get<float>();
    }

    if (const json* columns = find(document, "wide_columns")) {
      // An empty list is refused; a scene read in rows leaves the field out. Testing wide_size
      // here also guards the loop, which dereferences it only while ok holds.
      bool ok = scene.wide_size && columns->is_array() && !columns->empty();
      float last = 0;
      for (std::size_t i = 0; ok && i < columns->size(); ++i) {
        // in_range comes first because it turns away values that are not numbers, on which the
        // conversion after it would throw. With a width of 2000, [800, 1400] passes, [800, 800]
        // fails because the second is not above the last, and [2000] fails because a split on the
        // right edge leaves no column beyond it.
        ok = in_range(columns->at(i), 0, static_cast<double>(scene.wide_size->w), false) &&
             columns->at(i).get<float>() > last && columns->at(i).get<float>() < scene.wide_size->w;
        if (ok) last = columns->at(i).get<float>();
      }
      if (!ok) {
        fail_scene("wide_columns",
                   "expected where the wide layout splits into columns read one after another: "
                   "x positions inside its width, ascending, where the scene has a wide layout");
      }
      for (const json& x : *columns) scene.wide_columns.push_back(x.get<float>());
    }

    if (const json* background = find(document, "background")) {
      scene.background =
          colour(*background, [&](const std::string& what) { fail_scene("background", what); });
    }

    const json* objects = find(document, "objects");
    if (objects == nullptr || !objects->is_array()) {
      fail_scene("objects", "expected an array of objects");
    }
    // Parent -1 marks the top of the tree and depth 1 its first level. The recursion fills
    // scene.objects with the whole tree.
    read_objects(*objects, -1, 1, scene);
    check_scene(scene);
    return scene;
  }

  // For faults of the scene as a whole; an empty field leaves that part out of the message. Both
  // fail functions are marked noreturn because their callers go on to dereference the very pointer
  // or optional whose absence they have just reported.
  [[noreturn]] void fail_scene(const std::string& field, const std::string& what) const {
    std::string message = options_.file + ": ";
    if (!field.empty()) message += "field \"" + field + "\": ";
    throw ContentError(message + what);
  }

  [[noreturn]] void fail(const std::string& object, const std::string& field,
                         const std::string& what) const {
    std::string message = options_.file + ": object \"" + object + "\": ";
    if (!field.empty()) message += "field \"" + field + "\": ";
    throw ContentError(message + what);
  }

  // Gives a pointer into the document, or null when the key is absent. A key present with the JSON
  // value null gives a pointer too, so it meets the type check of its field and is refused rather
  // than treated as left out.
  static const json* find(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  // A number from low to high; low itself only when low_included.
  static bool in_range(const json& value, double low, double high, bool low_included = true) {
    // A string, boolean or null is simply out of range, so callers need no type test of their own
    // before they convert. Whole numbers and fractions both pass; where only whole ones will do,
    // the caller asks for that separately.
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    return (low_included ? v >= low : v > low) && v <= high;
  }

  // std::to_string on a double would print six decimals, as in 4096.000000. The cast drops any
  // fraction, so this suits limits that are whole numbers.
  static std::string number_text(double value) {
    return std::to_string(static_cast<long long>(value));
  }

  // The caller's failure function builds the message, because only the caller knows whether the
  // colour belongs to the scene or to a field of an object. It has to throw: the empty colour
  // after it is there to complete the function and must not reach a scene.
  template <typename Fail>
  static Color colour(const json& value, Fail&& failure) {
    if (value.is_string()) {
      if (auto parsed = parse_color(value.get<std::string>())) return *parsed;
    }
    failure("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return {};
  }

  // The value must already be known to be an object. The callbacks passed in throw, so the first
  // unknown key ends the load.
  static void only_fields(const json& value, std::initializer_list<std::string_view> allowed,
                          const std::function<void(const std::string&)>& unknown) {
    for (const auto& [key, item] : value.items()) {
      bool known = false;
      for (const auto name : allowed) known = known || key == name;
      if (!known) unknown(key);
    }
  }

  // There are two levels of strictness. A path that is not a plain one inside the content ends the
  // load in any case, before the resolver is asked about it. A file that is merely not found ends
  // it only when the caller gave no list for such faults; with a list, the message is added and
  // reading goes on, so one load can report several missing assets. Without a resolver, existence
  // is not checked at all.
  void check_asset(const std::string& object, const std::string& field, const std::string& path,
                   AssetKind kind) {
    if (!is_safe_asset_path(path)) {
      fail(object, field, "\"" + path + "\" is not a plain path inside the content");
    }
    if (options_.assets == nullptr || options_.assets->exists(path, kind)) return;
    std::string message = options_.file + ": object \"" + object + "\": field \"" + field +
                          "\": asset \"" + path + "\" not found (looked for " +
                          candidate_files(path, kind) + ")";
    if (options_.asset_faults != nullptr) {
      options_.asset_faults->push_back(std::move(message));
      return;
    }
    throw ContentError(message);
  }

  // depth: the level of the objects in list, 1 at the top. Checked before going a level
  // deeper, so that nesting never costs more stack than the limit allows.
  void read_objects(const json& list, int parent, int depth, SceneDefinition& scene) {
    // The list's own level is tested on entry, so an object on the deepest level allowed may not
    // have "children", not even an empty array. The error names the parent, which is already in
    // the list.
    if (depth > limits::max_object_depth) {
      fail(scene.objects[static_cast<std::size_t>(parent)].name, "children",
           "objects nested more than " + std::to_string(limits::max_object_depth) + " levels deep");
    }
    std::size_t position = 0;
    for (const json& item : list) {
      ++position;
      // Tested before each object is added, so a scene may have exactly the limit and the next
      // object fails. The count runs over the whole tree, not over one list.
      if (scene.objects.size() >= limits::max_scene_objects) {
        fail_scene("objects", "more than " + std::to_string(limits::max_scene_objects) +
                                  " objects in the scene");
      }
      if (!item.is_object()) {
        // No name is known yet, so the message gives the object's place in its list, counted from
        // 1, and the parent's name.
        const std::string where =
            parent < 0 ? std::string("the top")
                       : "\"" + scene.objects[static_cast<std::size_t>(parent)].name + "\"";
        throw ContentError(options_.file + ": object " + std::to_string(position) + " under " +
                           where + ": expected a JSON object");
      }
      const json* name = find(item, "name");
      if (name == nullptr || !name->is_string() || name->get<std::string>().empty()) {
        const std::string where =
            parent < 0 ? std::string("the top")
                       : "\"" + scene.objects[static_cast<std::size_t>(parent)].name + "\"";
        throw ContentError(options_.file + ": object " + std::to_string(position) + " under " +
                           where + ": field \"name\": expected a non-empty string");
      }
      const std::string object_name = name->get<std::string>();
      // Names are unique over the whole scene, not just among siblings: bindings name the object
      // they show or hide, and index_of returns the first match, so a second object of the same
      // name could not be reached.
      if (!names_.insert(object_name).second) {
        fail(object_name, "name", "duplicate name: another object of the scene has it");
      }
      // The object is added before its children are read, which puts each parent ahead of its
      // children; place_wide and the drawing order rely on that. The index is passed down rather
      // than a reference, because adding children can move the vector's storage.
      const int index = static_cast<int>(scene.objects.size());
      scene.objects.push_back(read_object(item, object_name, parent));
      if (const json* children = find(item, "children")) {
        if (!children->is_array()) fail(object_name, "children", "expected an array of objects");
        read_objects(*children, index, depth + 1, scene);
      }
    }
  }

  // Reads one object without its children, which read_objects handles once this one has its index.
  // Fields left out keep the defaults of SceneObject. The wide place is only checked in itself
  // here; whether the scene may have one is decided in place_wide.
  SceneObject read_object(const json& item, const std::string& name, int parent) {
    SceneObject object;
    object.name = name;
    object.parent = parent;
    only_fields(item,
                {"name", "rect", "wide", "active", "opacity", "image", "tint", "box", "text",
                 "button", "area", "announce", "controller", "ad_manager", "zoom", "children"},
                [&](const std::string& key) { fail(name, key, "unknown field"); });

    if (const json* rect = find(item, "rect")) {
      const double c = limits::max_coordinate;
      // Width and height may be 0: such an object takes no room, as a mere parent of others may,
      // and place_wide does not ask a place for it.
      const bool ok = rect->is_array() && rect->size() == 4 && in_range(rect->at(0), -c, c) &&
                      in_range(rect->at(1), -c, c) && in_range(rect->at(2), 0, c) &&
                      in_range(rect->at(3), 0, c);
      if (!ok) {
        fail(name, "rect",
             "expected [x, y, width, height], four numbers: x and y from -" + number_text(c) +
                 " to " + number_text(c) + ", width and height from 0 to " + number_text(c));
      }
      object.rect = {rect->at(0).get<float>(), rect->at(1).get<float>(), rect->at(2).get<float>(),
                     rect->at(3).get<float>()};
    }
    if (const json* wide = find(item, "wide")) object.wide = wide_place(*wide, name);
    if (const json* active = find(item, "active")) {
      if (!active->is_boolean()) fail(name, "active", "expected true or false");
      object.active = active->get<bool>();
    }
    if (const json* opacity = find(item, "opacity")) {
      if (!opacity->is_number() || opacity->get<double>() < 0 || opacity->get<double>() > 1) {
        fail(name, "opacity", "expected a number from 0 to 1");
      }
      object.opacity = opacity->get<float>();
    }
    if (const json* image = find(item, "image")) {
      if (!image->is_string()) fail(name, "image", "expected an asset path");
      object.picture = image->get<std::string>();
      check_asset(name, "image", *object.picture, AssetKind::picture);
    }
    if (const json* tint = find(item, "tint")) {
      // Relies on "image" having been read just above; moving the tint ahead of it would refuse
      // every tinted picture.
      if (!object.picture)
        fail(name, "tint", "a tint colours a picture; the object has no \"image\"");
      object.tint = colour(*tint, [&](const std::string& what) { fail(name, "tint", what); });
    }
    if (const json* box = find(item, "box")) object.box = read_box(*box, name);
    if (const json* text = find(item, "text")) object.text = read_text(*text, name);
    if (const json* button = find(item, "button")) object.button = read_button(*button, name);
    if (const json* area = find(item, "area")) object.area = read_area(*area, name);
    if (const json* announce = find(item, "announce")) {
      if (!announce->is_string() || announce->get<std::string>().empty()) {
        fail(name, "announce", "expected the text to announce, a non-empty string");
      }
      object.announce = announce->get<std::string>();
    }
    if (const json* zoom = find(item, "zoom")) {
      if (!zoom->is_boolean()) fail(name, "zoom", "expected true or false");
      // Only a true value needs the rectangle, since drawn things are zoomed by whether they lie
      // inside it; "zoom": false is accepted on any object.
      if (zoom->get<bool>() && !find(item, "rect")) {
        fail(name, "zoom", "the stage a pinch zooms needs a \"rect\"");
      }
      object.zoom_stage = zoom->get<bool>();
    }
    if (const json* controller = find(item, "controller")) {
      if (!controller->is_object()) fail(name, "controller", "expected an object");
      only_fields(*controller, {"click_sound"}, [&](const std::string& key) {
        fail(name, "controller." + key, "unknown field");
      });
      object.controller = true;
      if (const json* click = find(*controller, "click_sound")) {
        if (!click->is_string()) fail(name, "controller.click_sound", "expected an asset path");
        object.click_sound = click->get<std::string>();
        check_asset(name, "controller.click_sound", *object.click_sound, AssetKind::sound);
      }
    }
    if (const json* ad = find(item, "ad_manager")) {
      // The component has no settings, so anything inside the braces is refused rather than
      // ignored.
      if (!ad->is_object() || !ad->empty()) fail(name, "ad_manager", "expected {}");
      object.ad_manager = true;
    }
    return object;
  }

  // The fill is the one field a box must have; the others keep the defaults of BoxStyle.
  BoxStyle read_box(const json& value, const std::string& name) {
    if (!value.is_object()) fail(name, "box", "expected an object");
    only_fields(value, {"fill", "radius", "border", "border_width"},
                [&](const std::string& key) { fail(name, "box." + key, "unknown field"); });
    BoxStyle box;
    const json* fill = find(value, "fill");
    if (fill == nullptr) fail(name, "box.fill", "missing; a box needs a fill colour");
    box.fill = colour(*fill, [&](const std::string& what) { fail(name, "box.fill", what); });
    if (const json* radius = find(value, "radius")) {
      if (!in_range(*radius, 0, limits::max_box_radius)) {
        fail(name, "box.radius",
             "expected a number from 0 to " + number_text(limits::max_box_radius));
      }
      box.radius = radius->get<float>();
    }
    if (const json* border = find(value, "border")) {
      box.border =
          colour(*border, [&](const std::string& what) { fail(name, "box.border", what); });
    }
    if (const json* width = find(value, "border_width")) {
      if (!in_range(*width, 0, limits::max_border_width)) {
        fail(name, "box.border_width",
             "expected a number from 0 to " + number_text(limits::max_border_width));
      }
      box.border_width = width->get<float>();
    }
    return box;
  }

  TextStyle read_text(const json& value, const std::string& name) {
    if (!value.is_object()) fail(name, "text", "expected an object");
    only_fields(value, {"value", "font", "size", "color", "align", "valign"},
                [&](const std::string& key) { fail(name, "text." + key, "unknown field"); });
    TextStyle text;
    if (const json* v = find(value, "value")) {
      if (!v->is_string()) fail(name, "text.value", "expected a string");
      text.value = v->get<std::string>();
      // The limit counts bytes, not characters: in UTF-8 a letter such as "é" takes two of them.
      if (text.value.size() > limits::max_text_bytes) {
        fail(name, "text.value",
             std::to_string(text.value.size()) + " bytes, more than the " +
                 std::to_string(limits::max_text_bytes) + " a text may have");
      }
    }
    if (const json* font = find(value, "font")) {
      if (!font->is_string()) fail(name, "text.font", "expected an asset path");
      text.font = font->get<std::string>();
      check_asset(name, "text.font", text.font, AssetKind::font);
    }
    if (const json* size = find(value, "size")) {
      if (!in_range(*size, 0, limits::max_text_size, false)) {
        fail(name, "text.size",
             "expected a number above 0 and up to " + number_text(limits::max_text_size));
      }
      text.size = size->get<float>();
    }
    if (const json* color = find(value, "color")) {
      text.color = colour(*color, [&](const std::string& what) { fail(name, "text.color", what); });
    }
    if (const json* align = find(value, "align")) {
      // A value that is not a string is turned into one that matches none of the names, so it ends
      // in the same message as a misspelt name.
      const std::string a = align->is_string() ? align->get<std::string>() : "";
      if (a == "left")
        text.align = HAlign::left;
      else if (a == "center")
        text.align = HAlign::center;
      else if (a == "right")
        text.align = HAlign::right;
      else
        fail(name, "text.align", "expected \"left\", \"center\" or \"right\"");
    }
    if (const json* valign = find(value, "valign")) {
      const std::string a = valign->is_string() ? valign->get<std::string>() : "";
      if (a == "top")
        text.valign = VAlign::top;
      else if (a == "middle")
        text.valign = VAlign::middle;
      else if (a == "bottom")
        text.valign = VAlign::bottom;
      else
        fail(name, "text.valign", "expected \"top\", \"middle\" or \"bottom\"");
    }
    return text;
  }

  Button read_button(const json& value, const std::string& name) {
    if (!value.is_object()) fail(name, "button", "expected an object");
    only_fields(value, {"enabled", "click", "label", "reach"},
                [&](const std::string& key) { fail(name, "button." + key, "unknown field"); });
    Button button;
    if (const json* enabled = find(value, "enabled")) {
      if (!enabled->is_boolean()) fail(name, "button.enabled", "expected true or false");
      button.enabled = enabled->get<bool>();
    }
    if (const json* label = find(value, "label")) {
      if (!label->is_string()) fail(name, "button.label", "expected the control's name, a string");
      button.label = label->get<std::string>();
    }
    if (const json* reach = find(value, "reach")) {
      // 0 is refused because Button::takes reads a reach of 0 as no reach at all and tests the
      // rectangle instead; leaving the field out says that.
      if (!in_range(*reach, 0, limits::max_button_reach, false)) {
        fail(name, "button.reach", "expected a radius above 0 and up to 16384");
      }
      button.reach = reach->get<float>();
    }
    if (const json* click = find(value, "click")) {
      if (!click->is_array()) fail(name, "button.click", "expected an array of bindings");
      // The bindings keep the order of the array. An empty array is allowed and gives a button
      // without actions from the data.
      for (const json& binding : *click) button.bindings.push_back(read_binding(binding, name));
    }
    return button;
  }

  // Builds the grid of covered cells that TapArea::covers searches. That search gives up at the
  // first run starting beyond the tapped column, so the runs must be in ascending order; the
  // checks here are what guarantees it.
  TapArea read_area(const json& value, const std::string& name) {
    if (!value.is_object()) fail(name, "area", "expected an object");
    only_fields(value, {"grid", "rows", "click"},
                [&](const std::string& key) { fail(name, "area." + key, "unknown field"); });
    TapArea area;
    const json* grid = find(value, "grid");
    const double side = limits::max_tap_area_side;
    if (grid == nullptr || !grid->is_array() || grid->size() != 2 ||
        !grid->at(0).is_number_integer() || !grid->at(1).is_number_integer() ||
        !in_range(grid->at(0), 1, side) || !in_range(grid->at(1), 1, side)) {
      fail(name, "area.grid",
           "expected [columns, rows], two whole numbers from 1 to " + number_text(side));
    }
    area.columns = grid->at(0).get<int>();
    area.rows = grid->at(1).get<int>();
    const json* rows = find(value, "rows");
    // One entry per row is required, even where the structure covers nothing; such a row is
    // written as an empty array.
    if (rows == nullptr || !rows->is_array() ||
        rows->size() != static_cast<std::size_t>(area.rows)) {
      fail(name, "area.rows",
           "expected one array of runs per row of the grid, " + std::to_string(area.rows) +
               " in all");
    }
    std::size_t row_number = 0;
    for (const json& row : *rows) {
      const std::string field = "area.rows[" + std::to_string(row_number++) + "]";
      if (!row.is_array() || row.size() % 2 != 0) {
        fail(name, field, "expected [start, length, ...], pairs of whole numbers");
      }
      std::vector<std::int32_t> runs;
      // The lowest column at which the next run may start. It begins at 0 for each row, so a first
      // run may touch the left edge.
      std::int64_t end = 0;
      for (std::size_t i = 0; i < row.size(); i += 2) {
        const json& start = row.at(i);
        const json& length = row.at(i + 1);
        // Evaluated before the conversions below, which would throw on anything but a number. The
        // range check also keeps start plus length small enough that the sum cannot overflow.
        const bool whole = start.is_number_integer() && length.is_number_integer() &&
                           in_range(start, 0, side) && in_range(length, 1, side);
        if (!whole || start.get<std::int64_t>() < end ||
            start.get<std::int64_t>() + length.get<std::int64_t>() > area.columns) {
          fail(name, field,
               "runs must be ascending, apart and within the grid's " +
                   std::to_string(area.columns) + " columns");
        }
        runs.push_back(start.get<std::int32_t>());
        runs.push_back(length.get<std::int32_t>());
        // The extra 1 demands a gap between runs. With 10 columns, [2, 3, 6, 2] passes: the first
        // run covers cells 2 to 4 and sets end to 6, the second starts at 6 and stops at 8, within
        // the 10. [2, 3, 5, 2] is refused, because two runs that touch have to be written as one,
        // [2, 5].
        end = start.get<std::int64_t>() + length.get<std::int64_t>() + 1;
        // Scene::area_at compares these totals to let the smaller of two overlapping areas take
        // the tap. In the example above the row adds 3 + 2 = 5.
        area.cells += length.get<std::int64_t>();
      }
      area.runs.push_back(std::move(runs));
    }
    if (area.cells == 0) fail(name, "area.rows", "the area covers no cell");
    const json* click = find(value, "click");
    if (click == nullptr || !click->is_array()) {
      fail(name, "area.click", "expected an array of bindings");
    }
    for (const json& binding : *click) {
      area.bindings.push_back(read_binding(binding, name, "area.click"));
      // Because show and hide are refused here, the targets left for check_scene all come from
      // buttons, which is why its message can name "button.click".
      if (area.bindings.back().kind != Binding::Kind::call) {
        fail(name, "area.click", "an area's binding calls an operation: {\"call\": ...}");
      }
    }
    return area;
  }

  // Reads one action of a button or an area; field only serves the messages. An operation is
  // looked up at once in the operation table, while the target of a show or hide may be an object
  // further down the content and is noted for check_scene.
  Binding read_binding(const json& value, const std::string& name,
                       const std::string& field = "button.click") {
    if (!value.is_object()) {
      fail(name, field,
           "expected a binding {\"call\": operation} or {\"show\"/\"hide\": "
           "name}");
    }
    Binding binding;
    const json* call = find(value, "call");
    const json* show = find(value, "show");
    const json* hide = find(value, "hide");
    // Each comparison counts as 0 or 1, so the sum is the number of keys present; none at all
    // fails just as two do.
    if ((call != nullptr) + (show != nullptr) + (hide != nullptr) != 1) {
      fail(name, field, "a binding has exactly one of \"call\", \"show\" and \"hide\"");
    }
    if (call == nullptr) {
      // With the count already settled, this mainly turns away an "arg", which means nothing to
      // show and hide.
      only_fields(value, {"show", "hide"},
                  [&](const std::string& key) { fail(name, field + "." + key, "unknown field"); });
      const json& target = show != nullptr ? *show : *hide;
      if (!target.is_string()) fail(name, field, "expected the name of an object to show or hide");
      binding.kind = show != nullptr ? Binding::Kind::show : Binding::Kind::hide;
      binding.target = target.get<std::string>();
      shown_or_hidden_.emplace_back(name, binding.target);
      return binding;
    }
    only_fields(value, {"call", "arg"},
                [&](const std::string& key) { fail(name, field + "." + key, "unknown field"); });
    if (!call->is_string()) fail(name, field + ".call", "expected the name of an operation");
    binding.target = call->get<std::string>();
    const OperationInfo* operation = find_operation(binding.target);
    if (operation == nullptr) {
      fail(name, field + ".call", "unknown operation \"" + binding.target + "\"");
    }
    const json* arg = find(value, "arg");
    const std::string wants =
        "\"" + binding.target + "\" takes " + std::string(arg_kind_name(operation->arg));
    // perform_operation requires an argument of the operation's kind. Checking it here, while the
    // file and object can still be named, means a loaded binding meets that demand.
    switch (operation->arg) {
      case ArgKind::none:
        if (arg != nullptr) fail(name, field + ".arg", wants);
        break;
      case ArgKind::string:
        if (arg == nullptr || !arg->is_string()) fail(name, field + ".arg", wants);
        binding.arg = arg->get<std::string>();
        break;
      case ArgKind::integer: {
        if (arg == nullptr || !arg->is_number_integer()) fail(name, field + ".arg", wants);
        const auto number = arg->get<std::int64_t>();
        // The parser stores a whole number without a minus sign as unsigned, and one above the
        // signed 64-bit range would wrap when converted: 18446744073709551615 becomes -1, which
        // the range test below would let through. So the unsigned value is compared first.
        if (arg->is_number_unsigned() &&
            arg->get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
          fail(name, field + ".arg", "integer out of the 32-bit range");
        }
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max()) {
          fail(name, field + ".arg", "integer out of the 32-bit range");
        }
        binding.arg = static_cast<std::int32_t>(number);
        break;
      }
    }
    return binding;
  }

  // [x, y, width, height] in the wide layout, and the scale it draws at there when not 1.
  WidePlace wide_place(const json& value, const std::string& name) const {
    const double c = limits::max_coordinate;
    const bool ok = value.is_array() && (value.size() == 4 || value.size() == 5) &&
                    in_range(value.at(0), -c, c) && in_range(value.at(1), -c, c) &&
                    in_range(value.at(2), 0, c) && in_range(value.at(3), 0, c) &&
                    (value.size() == 4 || in_range(value.at(4), 0, limits::max_wide_scale, false));
    if (!ok) {
      fail(name, "wide",
           "expected [x, y, width, height] or [x, y, width, height, scale]: x and y from -" +
               number_text(c) + " to " + number_text(c) + ", width and height from 0 to " +
               number_text(c) + ", a scale above 0 and up to " +
               number_text(limits::max_wide_scale));
    }
    WidePlace place;
    place.rect = {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>(),
                  value.at(3).get<float>()};
    if (value.size() == 5) place.scale = value.at(4).get<float>();
    return place;
  }

  // A wide layout places every object that takes room; a scene without one places none. An
  // object without a place of its own goes as its parent went (moved and scaled alike), or,
  // at the top, where the scene's rest puts it.
  void place_wide(SceneDefinition& scene) const {
    for (SceneObject& object : scene.objects) {
      if (object.wide && !scene.wide_size) {
        fail(object.name, "wide",
             "a place in the wide layout, but the scene has none (its \"wide\": [width, "
             "height])");
      }
      // A place given in the content wins over both the parent's move and the scene's rest.
      if (!scene.wide_size || object.wide) continue;
      const SceneObject* parent =
          object.parent >= 0 ? &scene.objects[static_cast<std::size_t>(object.parent)] : nullptr;
      const bool follows_parent = parent != nullptr && parent->wide;
      // From x, from y, to x, to y, scale.
      std::optional<std::array<float, 5>> moved = wide_rest_;
      if (follows_parent) {
        moved = std::array<float, 5>{parent->rect.x, parent->rect.y, parent->wide->rect.x,
                                     parent->wide->rect.y, parent->wide->scale};
      }
      const Rect& r = object.rect;
      const bool area = r.w > 0 && r.h > 0;
      // An object that takes no room needs no place, but one inside a placed parent takes its
      // move on to its own children.
      if (!area && !follows_parent) continue;
      if (!moved) {
        fail(object.name, "wide",
             "missing: the scene lays out wide, and every object with a rect has its place "
             "there (its own, its parent's, or the scene's \"wide_rest\")");
      }
      const auto [from_x, from_y, to_x, to_y, scale] = *moved;
      // The object's distance from the old point is scaled and laid off from the new one. Say a
      // parent moves from (100, 200) to (600, 50) at scale 0.5: a child at (140, 260), 80 by 40,
      // lands at x = 600 + 40 * 0.5 = 620 and y = 50 + 60 * 0.5 = 80, and measures 40 by 20. The
      // scale is the parent's, not multiplied again, because it relates to the tall layout.
      object.wide = WidePlace{
          {to_x + (r.x - from_x) * scale, to_y + (r.y - from_y) * scale, r.w * scale, r.h * scale},
          scale};
    }
  }

  // Runs once the object list is complete, as places, the two component indexes and binding
  // targets depend on objects anywhere in it. It also completes the scene: the wide places and the
  // controller and ad_manager indexes are set here.
  void check_scene(SceneDefinition& scene) {
    place_wide(scene);
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
      const SceneObject& object = scene.objects[i];
      if (object.controller) {
        if (scene.controller >= 0) {
          fail(object.name, "controller",
               "a second controller; the first is on \"" +
                   scene.objects[static_cast<std::size_t>(scene.controller)].name + "\"");
        }
        scene.controller = static_cast<int>(i);
      }
      if (object.ad_manager) {
        if (scene.ad_manager >= 0) {
          fail(object.name, "ad_manager",
               "a second banner component; the first is on \"" +
                   scene.objects[static_cast<std::size_t>(scene.ad_manager)].name + "\"");
        }
        scene.ad_manager = static_cast<int>(i);
      }
    }
    // Every scene needs a controller, while a banner component may be missing; its index then
    // stays -1.
    if (scene.controller < 0) {
      fail_scene("objects", "no object carries the controller (\"controller\": {})");
    }
    // Walks from the controller's object up to the top, as an inactive ancestor makes it inactive
    // too. The parent index of -1 ends the loop.
    for (int i = scene.controller; i >= 0; i = scene.objects[static_cast<std::size_t>(i)].parent) {
      if (!scene.objects[static_cast<std::size_t>(i)].active) {
        fail(scene.objects[static_cast<std::size_t>(scene.controller)].name, "controller",
             "the controller's object must be active when the scene opens");
      }
    }
    // The name only has to exist; an object that starts inactive is a valid target, as showing one
    // requires.
    for (const auto& [object, target] : shown_or_hidden_) {
      if (!scene.index_of(target)) {
        fail(object, "button.click", "no object \"" + target + "\" to show or hide");
      }
    }
  }

  // A reference, not a copy: the options must live as long as the Reader does.
  const SceneLoadOptions& options_;
  std::optional<std::array<float, 5>> wide_rest_;
  std::set<std::string> names_;
  // The object that holds the binding, for the message, and the name it shows or hides.
  std::vector<std::pair<std::string, std::string>> shown_or_hidden_;
};

}  // namespace

// Makes a new Reader for each call, so nothing remembered from one scene reaches the next. The
// Reader lives only for this expression, within the lifetime of the options it refers to.
SceneDefinition load_scene_definition(std::string_view json_text, const SceneLoadOptions& options) {
  return Reader(options).read(json_text);
}

}  // namespace bw::engine
