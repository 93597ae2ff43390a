#pragma once
// What a layer of real interface elements over a drawn scene mirrors, so that a
// screen reader can use the scene: the controls in focus order with their
// names and places, which one has the keyboard focus, and the words of the
// pictures of text in view. A browser page lays real buttons over its canvas
// from it; every decision in it is the engine's focus code.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/announcer.h"
#include "engine/focus.h"
#include "engine/geometry.h"

namespace bw::engine {

class Session;

struct LayerControl {
  std::uint32_t id = 0;
  std::string object;
  std::string name;
  Rect rect;
  // False for the focused control while a quiz answer has only dimmed or faded
  // it: it keeps the focus, so that the user stays where they were, but it
  // does nothing until it comes back.
  bool available = true;
};

struct LayerWord {
  std::string object;
  std::string word;
  Rect rect;
  // Its place in reading order: after this many of the layer's controls.
  std::size_t after = 0;
};

struct AccessLayer {
  std::string scene;
  std::vector<LayerControl> controls;  // in focus order
  std::optional<std::uint32_t> focus;
  bool ring = false;
  std::vector<LayerWord> words;
};

// The layer from the focus code's controls (in focus order) and focused object
// (engine/focus.h) and the pictures of text in view (engine/announcer.h).
AccessLayer access_layer(std::string scene, const std::vector<Control>& controls,
                         const std::optional<Control>& focus, bool ring,
                         const std::vector<PictureWord>& words);
AccessLayer access_layer(const Session& session);

// Whether the engine does something with the key in the scene the layer shows:
// the back key always; Tab and the arrows when there is a control to move to;
// Enter and Space when the focused control can be tapped. A host lets the keys
// the engine leaves do what they do there.
bool takes_key(const AccessLayer& layer, Key key);

// One line of JSON for the layer of a page, its rectangles mapped to the page's
// coordinates, with the announcements of a polite live region:
//   {"scene", "controls": [{"object", "name", "rect": [x, y, w, h],
//    "available"}], "focus": the focused control's object or null, "ring",
//    "words": [{"object", "word", "rect", "after"}], "announcements": [text]}
std::string access_layer_json(const AccessLayer& layer,
                              const std::vector<std::string>& announcements,
                              const std::function<Rect(const Rect&)>& to_page);

}  // namespace bw::engine
