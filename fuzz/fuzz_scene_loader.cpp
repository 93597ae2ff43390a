// Scene files: any bytes load or fail with a content error, never anything else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/scene/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    bw::engine::SceneLoadOptions options;
    options.file = "scenes/fuzz.json";
    const bw::engine::SceneDefinition scene = bw::engine::load_scene_definition(text, options);
    // What the renderer and the hit test read: every parent comes before its children.
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
      if (scene.objects[i].parent >= static_cast<int>(i)) __builtin_trap();
    }
  } catch (const bw::engine::ContentError&) {
  }
  return 0;
}
