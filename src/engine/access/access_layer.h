#pragma once
// What a layer of real interface elements over a drawn scene mirrors, so that a
// screen reader can use the scene: the controls in focus order with their
// names and places, which one has the keyboard focus, the words of the
// pictures of text in view, and the drawn texts a sighted user reads that are
// not a control's own label. A browser page lays real buttons over its canvas
// from it; every decision in it is the engine's focus code.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/access/announcer.h"
#include "engine/access/focus.h"
#include "engine/scene/geometry.h"

namespace bw::engine {

class Scene;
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
  // Its place in reading order: after this many of the layer's controls, and
  // its place among the layer's words and texts.
  std::size_t after = 0;
  std::size_t order = 0;
};

// A drawn text in view: a title, a question, the lines of a panel, the label
// of a button.
struct ShownText {
  std::string object;
  std::string text;
  Rect rect;
  // A title's heading level (1 to 6), 0 for plain text. The scene data names
  // its titles: "title" is the scene's own, and a name ending in "_title" one
  // level down for each further part of its name ("credits_title" 2,
  // "credits_1_title" 3).
  int heading = 0;
  // The button it is the label of, or 0: a button it lies inside that is the
  // topmost button under its centre (drawn before it, enabled or not). A text
  // on a panel's card is none: the card is a button of its own.
  std::uint32_t label_of = 0;
};

struct LayerText {
  ShownText shown;
  // Its place in reading order: after this many of the layer's controls, and
  // its place among the layer's words and texts.
  std::size_t after = 0;
  std::size_t order = 0;
};

// The texts in view, in reading order: active, drawn, not empty, and not
// covered by a button drawn after it (an open panel) or by the blocked area
// (the banner).
std::vector<ShownText> texts_in_view(const Scene& scene, std::optional<Rect> blocked);

struct AccessLayer {
  std::string scene;
  std::vector<LayerControl> controls;  // in focus order
  std::optional<std::uint32_t> focus;
  bool ring = false;
  std::vector<LayerWord> words;
  std::vector<LayerText> texts;
};

// The layer from the focus code's controls (in focus order) and focused object
// (engine/focus.h), the pictures of text in view (engine/announcer.h) and the
// texts in view, less the labels of the layer's controls: a control's name says
// them. The words and texts take their places in the reading order of the
// scene's columns (Scene::reading_columns), as the controls did.
AccessLayer access_layer(std::string scene, const std::vector<Control>& controls,
                         const std::optional<Control>& focus, bool ring,
                         const std::vector<PictureWord>& words,
                         const std::vector<ShownText>& texts = {},
                         const std::vector<float>& columns = {});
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
//    "words": [{"object", "word", "rect", "after", "order"}],
//    "texts": [{"object", "text", "heading", "rect", "after", "order"}],
//    "announcements": [text]}
// A page puts each word and text before the first control after it, the words
// and texts between the same two controls by their order.
std::string access_layer_json(const AccessLayer& layer,
                              const std::vector<std::string>& announcements,
                              const std::function<Rect(const Rect&)>& to_page);

}  // namespace bw::engine
