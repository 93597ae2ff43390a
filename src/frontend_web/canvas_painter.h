#pragma once
// Draws a frame on a browser canvas the way the window draws it: the scene letterboxed into
// the canvas, boxes, pictures fitted and centred in their rectangles, wrapped text, dimmed
// disabled buttons, the banner on top.

#include <functional>
#include <string>

#include "engine/draw/draw_list.h"
#include "look/letterbox.h"

namespace bw::web {

class Canvas;

// Turns a content file of the frame into the address the page fetches it from.
using UrlOf = std::function<std::string(const engine::Asset&)>;

// The canvas's size in device pixels and the page's CSS pixels per device pixel.
struct Viewport {
  int pixel_w = 1, pixel_h = 1;
  float css_per_pixel = 1;
};

look::Letterbox letterbox_of(const engine::DrawList& frame, const Viewport& viewport);

void paint(const engine::DrawList& frame, const Viewport& viewport, Canvas& canvas,
           const UrlOf& url_of);

}  // namespace bw::web
