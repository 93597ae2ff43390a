/*
 * Turns a draw list into calls on a Canvas, with every position and size worked out here. paint
 * sets up the letterbox, then takes the items in order, converting each rectangle from scene units
 * to canvas pixels before handing it to the picture and text helpers. The canvas is both asked
 * (picture sizes, line widths, font metrics) and drawn on, and all drawing falls between its begin
 * and end.
 */
#include "frontend_web/canvas_painter.h"

#include <algorithm>
#include <cmath>

#include "frontend_web/canvas.h"
#include "look/draw_rules.h"
#include "look/text_wrap.h"

namespace bw::web {

namespace {

engine::Rect to_canvas(const look::Letterbox& letterbox, const engine::Rect& r) {
  return letterbox.to_output(r);
}

engine::Rect fitted(const engine::Rect& out, PictureSize size) {
  return look::fit_inside(out, static_cast<float>(size.w), static_cast<float>(size.h));
}

void paint_picture(Canvas& canvas, const std::string& url, const engine::Rect& out, float opacity,
                   const std::optional<engine::Color>& tint = std::nullopt) {
  const auto size = canvas.picture_size(url);
  // A picture still loading is left out of this frame; a zero width or height would give no shape
  // to fit.
  if (!size || size->w <= 0 || size->h <= 0) return;
  if (tint) {
    canvas.tinted_picture(url, fitted(out, *size), opacity, *tint);
  } else {
    canvas.picture(url, fitted(out, *size), opacity);
  }
}

void paint_text(Canvas& canvas, const engine::TextStyle& look, const std::string& font,
                const engine::Rect& out, float scale, float opacity) {
  if (look.value.empty() || opacity <= 0.0f || out.w < 1.0f || look.color.a == 0) return;
  // Lines break where they do at the scene's own size, whatever the canvas's scale; letters
  // the font would join are measured and drawn apart, as on the desktop.
  const float scene_width = out.w / scale;
  // For example, a rectangle 301 canvas pixels wide at scale 2 wraps at floor(150.5) = 150 scene
  // units, and pieces are measured at look.size, not at the drawn size.
  const auto lines = look::wrap_text(
      look::without_ligatures(look.value), static_cast<int>(std::floor(scene_width)),
      [&](std::string_view piece) {
        return static_cast<int>(std::lround(canvas.measure(font, look.size, std::string(piece))));
      });
  const float pixel_size = look.size * scale;
  const look::LineStack stack = look::stack_lines(lines.size(), canvas.metrics(font, pixel_size));
  const float top = look::aligned_y(out.y, out.h, stack.height, look.valign);
  const float alpha = opacity * static_cast<float>(look.color.a) / 255.0f;
  float baseline = top + stack.first_baseline;
  for (const std::string& line : lines) {
    if (!line.empty()) {
      // Measured again at the drawn size, because alignment works in canvas pixels while wrapping
      // worked in scene units.
      const float w = canvas.measure(font, pixel_size, line);
      const float x = look::aligned_x(out.x, out.w, w, look.align);
      canvas.text(font, pixel_size, look.color, alpha, x, baseline, line);
    }
    // Moves down for empty lines too, so blank lines keep their height.
    baseline += stack.line_skip;
  }
}

}  // namespace

look::Letterbox letterbox_of(const engine::DrawList& frame, const Viewport& viewport) {
  const auto css_w =
      static_cast<int>(std::lround(static_cast<float>(viewport.pixel_w) * viewport.css_per_pixel));
  const auto css_h =
      static_cast<int>(std::lround(static_cast<float>(viewport.pixel_h) * viewport.css_per_pixel));
  return look::Letterbox(frame.size.w, frame.size.h, viewport.pixel_w, viewport.pixel_h, css_w,
                         css_h);
}

void paint(const engine::DrawList& frame, const Viewport& viewport, Canvas& canvas,
           const UrlOf& url_of) {
  const look::Letterbox letterbox = letterbox_of(frame, viewport);
  const float scale = letterbox.scale();
  canvas.begin(frame.background, letterbox.viewport());
  std::optional<engine::Rect> clipped;  // the clip of the items drawn last
  for (const engine::DrawItem& item : frame.items) {
    const float opacity = look::drawn_opacity(item);
    // Skipped before the clip is compared, so an item that draws nothing never changes the clip.
    if (opacity <= 0.0f || item.rect.w <= 0.0f || item.rect.h <= 0.0f) continue;
    // Neighbouring items with the same clip share one clip call. The old clip is lifted before a
    // new one is set, so clips from items never nest.
    if (item.clip != clipped) {
      if (clipped) canvas.unclip();
      clipped = item.clip;
      if (clipped) canvas.clip(to_canvas(letterbox, *clipped));
    }
    const engine::Rect out = to_canvas(letterbox, item.rect);
    // Within an item the box goes down first, then the picture, then the text, so each covers the
    // one before.
    if (item.box) {
      const look::BoxOutline outline = look::box_outline(*item.box, scale);
      canvas.box(out, outline.radius, item.box->fill, static_cast<float>(outline.border),
                 outline.border_colour, opacity);
    }
    if (!item.picture.empty()) paint_picture(canvas, url_of(item.picture), out, opacity, item.tint);
    if (item.text) paint_text(canvas, *item.text, url_of(item.font), out, scale, opacity);
  }
  // Lifts the last item's clip, which would otherwise cut the banner too.
  if (clipped) canvas.unclip();
  if (frame.banner && !frame.banner->picture.empty()) {
    paint_picture(canvas, url_of(frame.banner->picture), to_canvas(letterbox, frame.banner->rect),
                  1.0f);
  }
  canvas.end();
}

}  // namespace bw::web
