// The focus ring on the screens the build made: around every control of every scene, what
// lies under the ring (the scene's ground and the boxes drawn there) is met by one of its
// bands at 3:1 or more.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/access/focus.h"
#include "engine/content/resolver.h"
#include "engine/contrast.h"
#include "engine/draw/draw_list.h"
#include "engine/scene/scene_loader.h"

namespace bw::engine {
namespace {

namespace fs = std::filesystem;

// The colour at a point of the frame where no picture is drawn; none where one is (a
// picture may be any colour, which the ring's two bands cover by themselves).
std::optional<Color> ground_at(const DrawList& frame, float x, float y) {
  Color colour = frame.background;
  for (const DrawItem& item : frame.items) {
    if (!item.rect.contains(x, y)) continue;
    if (!item.picture.empty()) return std::nullopt;
    if (item.box) colour = bw::testing::blend(colour, item.box->fill, item.opacity);
  }
  return colour;
}

TEST(ShippedFocusRing, StandsOutFromWhatIsUnderItAroundEveryControl) {
  const Resolver content{fs::path(BODYWORDS_BUILT_CONTENT)};
  int rings = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(BODYWORDS_BUILT_CONTENT) / "scenes")) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    auto definition =
        std::make_shared<const SceneDefinition>(load_scene_definition(text.str(), {}));
    // Every panel shown, as the user can open it: the ring may sit on its dimmed ground.
    auto opened = std::make_shared<SceneDefinition>(*definition);
    for (auto& object : opened->objects) object.active = true;
    const Scene scene(opened, 1);
    const DrawList frame = make_draw_list(scene, content, std::nullopt);
    for (std::size_t i = 0; i < scene.objects().size(); ++i) {
      const SceneObject& control = scene.objects()[i];
      if (!control.button || control.rect.w <= 0) continue;
      // The middle of each side, in the middle of the ring's dark band.
      const float out = focus_ring_band + focus_ring_dark_band / 2;
      const Rect& r = control.rect;
      const float points[4][2] = {{r.x - out, r.centre_y()},
                                  {r.x + r.w + out, r.centre_y()},
                                  {r.centre_x(), r.y - out},
                                  {r.centre_x(), r.y + r.h + out}};
      for (const auto& point : points) {
        const auto ground = ground_at(frame, point[0], point[1]);
        if (!ground) continue;
        ++rings;
        const double best = std::max(bw::testing::contrast_ratio(focus_ring_light, *ground),
                                     bw::testing::contrast_ratio(focus_ring_dark, *ground));
        EXPECT_GE(best, 3.0) << definition->name << ": around \"" << control.name << "\" at ("
                             << point[0] << ", " << point[1] << ")";
      }
    }
  }
  EXPECT_GT(rings, 100) << "the ring was measured at so few places that the test says little";
}

}  // namespace
}  // namespace bw::engine
