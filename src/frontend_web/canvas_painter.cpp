#include "frontend_web/canvas_painter.h"

#include <algorithm>
#include <cmath>

#include "frontend_sdl/text_wrap.h"
#include "frontend_web/canvas.h"

namespace bw::web {

namespace {

// A disabled button and what it holds are drawn faded, as in the window.
constexpr float dimmed_opacity = 0.4f;

engine::Rect to_canvas(const sdl::Letterbox& letterbox, const engine::Rect& r) {
  const sdl::RectF out = letterbox.to_output({r.x, r.y, r.w, r.h});
  return {out.x, out.y, out.w, out.h};
}

// Scaled to fit inside the rectangle, keeping its shape, centred.
engine::Rect fitted(const engine::Rect& out, PictureSize size) {
  const float s = std::min(out.w / static_cast<float>(size.w), out.h / static_cast<float>(size.h));
  const float w = static_cast<float>(size.w) * s;
  const float h = static_cast<float>(size.h) * s;
  return {out.x + (out.w - w) / 2.0f, out.y + (out.h - h) / 2.0f, w, h};
}

void paint_picture(Canvas& canvas, const std::string& url, const engine::Rect& out, float opacity) {
  const auto size = canvas.picture_size(url);
  if (!size || size->w <= 0 || size->h <= 0) return;
  canvas.picture(url, fitted(out, *size), opacity);
}

void paint_text(Canvas& canvas, const engine::TextStyle& look, const std::string& font,
                const engine::Rect& out, float scale, float opacity) {
  using engine::HAlign;
  using engine::VAlign;
  if (look.value.empty() || opacity <= 0.0f || out.w < 1.0f || look.color.a == 0) return;
  // Lines break where they do at the scene's own size, whatever the canvas's scale.
  const float scene_width = out.w / scale;
  const auto lines = sdl::wrap_text(
      look.value, static_cast<int>(std::floor(scene_width)), [&](std::string_view piece) {
        return static_cast<int>(std::lround(canvas.measure(font, look.size, std::string(piece))));
      });
  const float pixel_size = look.size * scale;
  const FontMetrics m = canvas.metrics(font, pixel_size);
  const float skip = m.ascent + m.descent;
  const float block_h = static_cast<float>(lines.size() - 1) * skip + m.ascent + m.descent;
  float top = out.y + (out.h - block_h) / 2.0f;
  if (look.valign == VAlign::top) top = out.y;
  if (look.valign == VAlign::bottom) top = out.y + out.h - block_h;
  const float alpha = opacity * static_cast<float>(look.color.a) / 255.0f;
  float baseline = top + m.ascent;
  for (const std::string& line : lines) {
    if (!line.empty()) {
      const float w = canvas.measure(font, pixel_size, line);
      float x = out.x;
      if (look.align == HAlign::center) x = out.x + (out.w - w) / 2.0f;
      if (look.align == HAlign::right) x = out.x + out.w - w;
      canvas.text(font, pixel_size, look.color, alpha, x, baseline, line);
    }
    baseline += skip;
  }
}

}  // namespace

sdl::Letterbox letterbox_of(const engine::DrawList& frame, const Viewport& viewport) {
  const auto css_w =
      static_cast<int>(std::lround(static_cast<float>(viewport.pixel_w) * viewport.css_per_pixel));
  const auto css_h =
      static_cast<int>(std::lround(static_cast<float>(viewport.pixel_h) * viewport.css_per_pixel));
  return sdl::Letterbox(frame.size.w, frame.size.h, viewport.pixel_w, viewport.pixel_h, css_w,
                        css_h);
}

void paint(const engine::DrawList& frame, const Viewport& viewport, Canvas& canvas,
           const UrlOf& url_of) {
  const sdl::Letterbox letterbox = letterbox_of(frame, viewport);
  const float scale = letterbox.scale();
  const sdl::RectF area = letterbox.viewport();
  canvas.begin(frame.background, {area.x, area.y, area.w, area.h});
  for (const engine::DrawItem& item : frame.items) {
    float opacity = std::clamp(item.opacity, 0.0f, 1.0f);
    if (item.dimmed) opacity *= dimmed_opacity;
    if (opacity <= 0.0f || item.rect.w <= 0.0f || item.rect.h <= 0.0f) continue;
    const engine::Rect out = to_canvas(letterbox, item.rect);
    if (item.box) {
      float border = 0;
      engine::Color border_colour{0, 0, 0, 0};
      if (item.box->border && item.box->border_width > 0.0f) {
        border = std::max(1.0f, std::round(item.box->border_width * scale));
        border_colour = *item.box->border;
      }
      canvas.box(out, item.box->radius * scale, item.box->fill, border, border_colour, opacity);
    }
    if (!item.picture.empty()) paint_picture(canvas, url_of(item.picture), out, opacity);
    if (item.text) paint_text(canvas, *item.text, url_of(item.font), out, scale, opacity);
  }
  if (frame.banner && !frame.banner->picture.empty()) {
    paint_picture(canvas, url_of(frame.banner->picture), to_canvas(letterbox, frame.banner->rect),
                  1.0f);
  }
  canvas.end();
}

}  // namespace bw::web
