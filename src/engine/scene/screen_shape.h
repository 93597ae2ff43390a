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
//
// A screen wider than tall shows the scene's wide layout where it has one (its objects placed
// side by side, as its file says). That layout grows to the screen's shape the same way: on a
// screen less wide than it, taller, by the rule above; on a wider one, wider: what spans the
// width (a title bar, a panel) stretches, what sits in the header or the footer keeps to the
// side it is nearer (a back button at the left, a sound switch at the right), and the body
// stays centred.
//
// Where the system draws over the screen's edges (a notch or a status bar at the top, the
// home indicator at the bottom), the scene so grown lies between those insets; the bands
// touching an edge reach under it, and the banner sits above the bottom inset.

#include <vector>

#include "engine/scene/geometry.h"

namespace bw::engine {

struct SceneDefinition;

// The tallest shape a scene grows to (height over width); a still taller screen shows bars.
inline constexpr float tallest_screen_shape = 2.4f;
// The widest shape a wide layout grows to (height over width); a still wider screen shows bars
// beside it.
inline constexpr float widest_screen_shape = 1 / 2.4f;

// The screen's edges the system draws over, in scene units.
struct SafeInsets {
  float top = 0;
  float bottom = 0;
  friend bool operator==(const SafeInsets&, const SafeInsets&) = default;
};

// The scene's height on a screen of that shape (height over width): its own, or taller; with
// insets, at least its own between them.
float grown_height(Size scene, float screen_shape, SafeInsets insets = {});

// Where each object of the definition lies in the scene grown to that height (insets
// included), in the definition's order.
std::vector<Rect> grown_rects(const SceneDefinition& definition, float height,
                              SafeInsets insets = {});

// Whether a screen of that shape shows the definition's wide layout: it is wider than tall, and
// the definition has one.
bool shows_wide(const SceneDefinition& definition, float screen_shape);

// The size of a wide layout of size `wide` on a screen of that shape: as wide and taller on a
// screen less wide than the layout, as tall and wider on a wider one, up to the widest shape;
// with insets, at least its own height between them.
Size wide_screen_size(Size wide, float screen_shape, SafeInsets insets = {});

// Where each object of the definition lies in its wide layout grown to that size (insets
// included), in the definition's order; the definition must have a wide layout.
std::vector<Rect> wide_rects(const SceneDefinition& definition, Size size, SafeInsets insets = {});

// Where the definition's wide layout, grown to that size, splits into the columns it reads in
// (its "wide_columns", moved with the body between them); none where it has none.
std::vector<float> wide_columns(const SceneDefinition& definition, Size size,
                                SafeInsets insets = {});

}  // namespace bw::engine
