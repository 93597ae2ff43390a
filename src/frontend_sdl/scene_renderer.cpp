#include "frontend_sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>

namespace bw::sdl {

namespace {
// Pictures kept beyond those on screen: enough for a scene and the way back to the last one.
constexpr std::size_t picture_budget = std::size_t{16} << 20;
}  // namespace

SDL_Rect pixel_rect(const RectF& r) {
  const int x0 = static_cast<int>(std::lround(r.x));
  const int y0 = static_cast<int>(std::lround(r.y));
  const int x1 = static_cast<int>(std::lround(r.x + r.w));
  const int y1 = static_cast<int>(std::lround(r.y + r.h));
  return {x0, y0, x1 - x0, y1 - y0};
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, LogSink log)
    : renderer_(renderer),
      pictures_(renderer, log, picture_budget),
      boxes_(renderer),
      texts_(renderer, std::move(log)) {}

void SceneRenderer::forget_textures() {
  pictures_.clear();
  boxes_.clear();
  texts_.clear();
}

void SceneRenderer::draw(const DrawList& list, const Letterbox& letterbox) {
  ++frame_;
  const Colour bg = list.background;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect scene_area = pixel_rect(letterbox.viewport());
  SDL_RenderSetClipRect(renderer_, &scene_area);

  const float scale = letterbox.scale();
  for (const DrawItem& item : list.items) {
    const float opacity = std::clamp(item.opacity, 0.0f, 1.0f);
    if (opacity <= 0.0f || item.rect.w <= 0.0f || item.rect.h <= 0.0f) continue;
    const RectF out = letterbox.to_output(item.rect);

    if (item.box) {
      BoxShape shape;
      shape.radius = item.box->radius * scale;
      shape.border = item.box->border_width > 0.0f
                         ? std::max(1, static_cast<int>(std::lround(item.box->border_width * scale)))
                         : 0;
      shape.fill = item.box->fill;
      shape.border_colour = item.box->border;
      boxes_.draw(pixel_rect(out), shape, opacity, frame_);
    }

    if (!item.image_file.empty()) {
      const PictureTexture picture = pictures_.get(item.image_file, out.w, out.h, frame_);
      if (picture.texture != nullptr && picture.width > 0 && picture.height > 0) {
        // Scaled to fit inside the rectangle, keeping its shape, centred.
        const float s = std::min(out.w / static_cast<float>(picture.width),
                                 out.h / static_cast<float>(picture.height));
        const float w = static_cast<float>(picture.width) * s;
        const float h = static_cast<float>(picture.height) * s;
        const SDL_FRect to{out.x + (out.w - w) / 2.0f, out.y + (out.h - h) / 2.0f, w, h};
        SDL_SetTextureAlphaMod(picture.texture,
                               static_cast<std::uint8_t>(std::lround(opacity * 255.0f)));
        SDL_RenderCopyF(renderer_, picture.texture, nullptr, &to);
      }
    }

    if (item.text) texts_.draw(out, *item.text, item.text->size * scale, opacity, frame_);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);

  pictures_.trim(frame_);
  boxes_.trim(frame_);
  texts_.trim(frame_);
}

}  // namespace bw::sdl
