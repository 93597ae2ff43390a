#pragma once
// One frame as the frontend draws it: the visible objects of the scene in drawing order,
// with their group opacity already multiplied down and their assets found in the content
// (logical names, for each frontend to map to a file or a URL), and the banner across the
// bottom. The frontend needs no knowledge of the scene tree.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/resolver.h"
#include "engine/scene/geometry.h"
#include "engine/scene/scene.h"

namespace bw::engine {

struct DrawItem {
  std::string name;               // the object's, for debugging
  Rect rect;                      // scene coordinates
  float opacity = 1;              // the product of its own and its ancestors'
  bool dimmed = false;            // a disabled button, or inside one
  std::optional<BoxStyle> box;    // drawn first
  Asset picture;                  // empty: none; scaled into rect keeping its aspect, centred
  std::optional<Color> tint;      // the picture is a white mask drawn in this colour
  std::optional<TextStyle> text;  // drawn last, wrapped at the rect's width
  Asset font;                     // empty: the frontend's default font
  std::optional<Rect> clip;       // drawn only inside it (a zoomed stage), scene coordinates
};

struct BannerItem {
  Rect rect;  // full width, at the bottom
  Asset picture;
};

struct DrawList {
  Size size;  // the scene's reference size: the frontend letterboxes it into its window
  Color background;
  std::vector<DrawItem> items;
  std::optional<BannerItem> banner;
};

// The banner's height for a scene width: the standard 320 x 50 banner shape.
inline float banner_height(float scene_width) { return scene_width * 50.0f / 320.0f; }
// Where the banner lies: across the foot of the scene as shown, above the bottom inset; in a
// scene shown wider than its tall layout, the tall layout's width of it, centred.
inline Rect banner_rect(Size scene, float bottom_inset, float tall_width = 0) {
  const float width = tall_width > 0 && tall_width < scene.w ? tall_width : scene.w;
  const float height = banner_height(width);
  return {(scene.w - width) / 2, scene.h - bottom_inset - height, width, height};
}

// Draws nothing of inactive objects, of objects without a rectangle or of invisible ones.
DrawList make_draw_list(const Scene& scene, const Resolver& assets,
                        const std::optional<std::string>& banner_picture);

}  // namespace bw::engine
