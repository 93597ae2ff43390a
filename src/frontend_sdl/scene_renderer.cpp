#include "frontend_sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/limits.h"
#include "look/draw_rules.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bw::sdl {

namespace {
// Pictures kept beyond those on screen: enough for a scene and the way back to the last one
// at the default window size.
constexpr std::size_t picture_budget = std::size_t{6} << 20;

}  // namespace

SDL_Rect pixel_rect(const engine::Rect& r) {
  // The loader keeps scene rectangles small; clamped all the same, since a float beyond an
  // int's range has no int to round to.
  const auto pixel = [](float v) {
    constexpr float limit = engine::limits::max_pixel_coordinate;
    // NaN is handled before the clamp, which would pass it through to lround.
    return static_cast<int>(std::lround(std::isnan(v) ? 0.0f : std::clamp(v, -limit, limit)));
  };
  const int x0 = pixel(r.x);
  const int y0 = pixel(r.y);
  const int x1 = pixel(r.x + r.w);
  const int y1 = pixel(r.y + r.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

std::string default_font_file(const std::string& content_dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!content_dir.empty()) {
    const fs::path own = fs::path(content_dir) / "fonts" / "default.ttf";
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    if (fs::is_regular_file(own, ec)) return own.string();
  }
  for (const char* system : {"/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
                             "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    if (fs::is_regular_file(system, ec)) return system;
  }
  return {};
}

// pictures_ is given log before texts_ moves from it; members initialise in declaration order, so
// texts_ must stay declared after pictures_.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, LogSink log, std::string default_font,
                             std::filesystem::path content_root)
    : renderer_(renderer),
      default_font_(std::move(default_font)),
      content_root_(std::move(content_root)),
      pictures_(renderer, log, picture_budget),
      boxes_(renderer),
      texts_(renderer, std::move(log)) {}

std::string SceneRenderer::file_of(const engine::Asset& asset) const {
  // An empty content_root_ leaves the asset's file as it is.
  return asset.empty() ? std::string() : (content_root_ / asset.file).string();
}

void SceneRenderer::forget_textures() {
  pictures_.clear();
  boxes_.clear();
  texts_.clear();
}

void SceneRenderer::draw_picture(const std::string& file, const engine::Rect& out,
                                 const engine::Rect& in_scene, float opacity,
                                 const std::optional<engine::Color>& tint) {
  const PictureTexture picture = pictures_.get(file, out.w, out.h, in_scene.w, in_scene.h, frame_);
  if (picture.texture == nullptr || picture.width <= 0 || picture.height <= 0) return;
  const engine::Rect fitted =
      look::fit_inside(out, static_cast<float>(picture.width), static_cast<float>(picture.height));
  const SDL_FRect to{fitted.x, fitted.y, fitted.w, fitted.h};
  if (tint) opacity *= static_cast<float>(tint->a) / 255.0f;
  SDL_SetTextureAlphaMod(picture.texture, static_cast<std::uint8_t>(std::lround(opacity * 255.0f)));
  // The cache shares the texture with every other use of the picture: the tint is taken
  // off again once it is drawn.
  if (tint) SDL_SetTextureColorMod(picture.texture, tint->r, tint->g, tint->b);
  SDL_RenderCopyF(renderer_, picture.texture, nullptr, &to);
  if (tint) SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
}

void SceneRenderer::draw(const engine::DrawList& list, const look::Letterbox& letterbox) {
  ++frame_;
  const engine::Color bg = list.background;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect scene_area = pixel_rect(letterbox.viewport());
  SDL_RenderSetClipRect(renderer_, &scene_area);

  const float scale = letterbox.scale();
  std::optional<engine::Rect> clipped;  // the clip of the items drawn last
  for (const engine::DrawItem& item : list.items) {
    const float opacity = look::drawn_opacity(item);
    if (opacity <= 0.0f || item.rect.w <= 0.0f || item.rect.h <= 0.0f) continue;
    if (item.clip != clipped) {
      clipped = item.clip;
      SDL_Rect area = scene_area;
      if (clipped) {
        const SDL_Rect stage = pixel_rect(letterbox.to_output(*clipped));
        if (SDL_IntersectRect(&scene_area, &stage, &area) == SDL_FALSE) area = {0, 0, 0, 0};
      }
      SDL_RenderSetClipRect(renderer_, &area);
    }
    const engine::Rect out = letterbox.to_output(item.rect);

    if (item.box) {
      const look::BoxOutline outline = look::box_outline(*item.box, scale);
      look::BoxShape shape;
      shape.radius = outline.radius;
      shape.border = outline.border;
      shape.border_colour = outline.border_colour;
      shape.fill = item.box->fill;
      boxes_.draw(pixel_rect(out), shape, opacity, frame_);
    }
    if (!item.picture.empty()) {
      draw_picture(file_of(item.picture), out, item.rect, opacity, item.tint);
    }
    if (item.text) {
      const std::string font = item.font.empty() ? default_font_ : file_of(item.font);
      texts_.draw(out, *item.text, font, item.text->size * scale, opacity, frame_);
    }
  }
  SDL_RenderSetClipRect(renderer_, &scene_area);
  if (list.banner && !list.banner->picture.empty())
    draw_picture(file_of(list.banner->picture), letterbox.to_output(list.banner->rect),
                 list.banner->rect, 1.0f);
  SDL_RenderSetClipRect(renderer_, nullptr);

  const std::size_t dropped = pictures_.trim(frame_) + boxes_.trim(frame_) + texts_.trim(frame_);
#if defined(__GLIBC__)
  // Pixels of dropped pictures sit in the middle of the heap, where the allocator would keep
  // them: handed back to the system, so that the app stays small however long it runs.
  if (dropped >= (std::size_t{1} << 20)) malloc_trim(0);
#else
  (void)dropped;
#endif
}

}  // namespace bw::sdl
