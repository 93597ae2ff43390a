#pragma once
// What one frame shows, flattened: the scene's visible objects in drawing order, each with
// its look resolved (files instead of asset paths, opacity multiplied down the tree and
// dimmed for a disabled button). The renderer draws it and knows nothing of scene objects.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend_sdl/letterbox.h"

namespace bw::sdl {

struct Colour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
  friend bool operator==(const Colour&, const Colour&) = default;
};

enum class Align { left, center, right };
enum class VAlign { top, middle, bottom };

struct BoxLook {
  Colour fill;
  float radius = 0.0f;  // scene pixels
  Colour border{0, 0, 0, 0};
  float border_width = 0.0f;  // scene pixels; 0 draws no border
};

struct TextLook {
  std::string value;
  std::string font_file;  // a font file on disk; empty or unreadable draws no text
  float size = 32.0f;     // scene pixels
  Colour colour;
  Align align = Align::center;
  VAlign valign = VAlign::middle;
};

struct DrawItem {
  RectF rect;            // scene coordinates
  float opacity = 1.0f;  // the effective opacity, 0 … 1
  std::optional<BoxLook> box;
  std::string image_file;  // a picture file on disk; empty: no picture
  std::optional<TextLook> text;
};

struct DrawList {
  float width = 1080.0f;  // the scene's reference size
  float height = 1920.0f;
  Colour background{255, 255, 255, 255};
  std::vector<DrawItem> items;
};

}  // namespace bw::sdl
