#pragma once
// A scene on a screen taller than the scene's own shape (a phone of 19.5:9 showing a 9:16
// scene) grows to the screen's shape instead of leaving bars above and below, and its
// design decides how: the header (what touches the top edge, and what draws its content
// inside it) keeps to the top edge, the footer (what touches the bottom edge, and what
// draws its content inside it) to the bottom edge, an object as tall as the scene (a panel
// over it) grows with it, and the body between them stays centred. An object reaching out
// of a band goes with the band its content sits in: a title drawn on its bar stays on it. The
// banner is drawn at the bottom of the grown scene. A screen wider than the scene's shape keeps the
// scene as it is, letterboxed.

#include <vector>

#include "engine/scene/geometry.h"

namespace bw::engine {

struct SceneDefinition;

// The tallest shape a scene grows to (height over width); a still taller screen shows bars.
inline constexpr float tallest_screen_shape = 2.4f;

// The scene's height on a screen of that shape (height over width): its own, or taller.
float grown_height(Size scene, float screen_shape);

// Where each object of the definition lies in the scene grown to that height, in the
// definition's order.
std::vector<Rect> grown_rects(const SceneDefinition& definition, float height);

}  // namespace bw::engine
