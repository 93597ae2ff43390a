#pragma once
// The drawing and measuring calls the browser's 2D canvas offers, in canvas pixels. The page
// implements them in JavaScript; the painter decides every position and size.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/geometry.h"
#include "look/draw_rules.h"

namespace bw::web {

struct PictureSize {
  int w = 0, h = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Starts a frame: the whole canvas filled, later drawing clipped to the clip rectangle.
  virtual void begin(engine::Color fill, const engine::Rect& clip) = 0;
  virtual void box(const engine::Rect& r, float radius, engine::Color fill, float border_width,
                   engine::Color border, float opacity) = 0;
  virtual void picture(const std::string& url, const engine::Rect& r, float opacity) = 0;
  // The picture as a mask: its shape filled with the colour, the colour's alpha multiplied
  // into the opacity.
  virtual void tinted_picture(const std::string& url, const engine::Rect& r, float opacity,
                              engine::Color tint) = 0;
  // One line of text, its left end at x on the baseline y.
  virtual void text(const std::string& font, float pixel_size, engine::Color color, float opacity,
                    float x, float baseline, const std::string& line) = 0;
  // Drawing from now on also clipped to r (a zoomed stage), until unclip.
  virtual void clip(const engine::Rect& r) = 0;
  virtual void unclip() = 0;
  virtual void end() = 0;

  // Width of a line in canvas pixels.
  virtual float measure(const std::string& font, float pixel_size, const std::string& line) = 0;
  // The canvas reports no line gap.
  virtual look::FontMetrics metrics(const std::string& font, float pixel_size) = 0;
  // The picture's size once the browser has decoded it; none while it loads (the page asks
  // for a new frame when it has).
  virtual std::optional<PictureSize> picture_size(const std::string& url) = 0;
};

}  // namespace bw::web
