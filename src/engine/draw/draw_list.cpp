/*
 * Flattens a scene into one frame: a pass over its objects, in stored order, skips those with
 * nothing to show, copies the look of the rest and resolves their pictures and fonts. The banner
 * comes last and stays apart from the items.
 */
#include "engine/draw/draw_list.h"

#include "engine/content/resolver.h"

namespace bw::engine {

DrawList make_draw_list(const Scene& scene, const Resolver& assets,
                        const std::optional<std::string>& banner_picture) {
  DrawList list;
  list.size = scene.size();
  list.background = scene.definition().background;
  const auto& objects = scene.objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const SceneObject& object = objects[i];
    if (object.rect.w <= 0 || object.rect.h <= 0) continue;
    if (!scene.active_in_scene(i)) continue;
    const float opacity = scene.drawn_opacity(i);
    if (opacity <= 0) continue;
    const bool has_text = object.text && !object.text->value.empty();
    if (!object.box && !object.picture && !has_text) continue;

    DrawItem item;
    item.name = object.name;
    item.rect = object.rect;
    item.opacity = opacity;
    item.dimmed = scene.dimmed(i);
    item.box = object.box;
    if (object.picture) {
      // A picture that is not found leaves an empty asset, so the object's box and text still
      // draw.
      item.picture = assets.find(*object.picture, AssetKind::picture).value_or(Asset{});
      item.tint = object.tint;
    }
    if (has_text) {
      item.text = object.text;
      if (!object.text->font.empty()) {
        item.font = assets.find(object.text->font, AssetKind::font).value_or(Asset{});
      }
    }
    list.items.push_back(std::move(item));
  }
  if (banner_picture) {
    if (auto file = assets.find(*banner_picture, AssetKind::picture)) {
      // With no inset, a 1080 x 1920 scene gets a banner 1080 * 50 / 320 = 168.75 high, starting
      // at y = 1751.25.
      list.banner = BannerItem{
          banner_rect(list.size, scene.insets().bottom, scene.definition().size.w), *file};
    }
  }
  return list;
}

}  // namespace bw::engine
