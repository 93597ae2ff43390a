#pragma once
// Opens an asset file the way the app's frontend would, with its decoders and their limits,
// so that the content check can tell a file that is there from one that works. The engine
// has no decoders of its own: the frontend supplies the probe.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/content/resolver.h"
#include "engine/scene/scene.h"

namespace bw::engine {

class AssetProbe {
 public:
  virtual ~AssetProbe() = default;
  // Nothing when the file opens as that kind of asset; otherwise why it does not.
  virtual std::optional<std::string> open(const std::filesystem::path& file, AssetKind kind) = 0;
  // The same for a picture a scene draws in a w x h rectangle of scene units, judged by that
  // size as the window judges it.
  virtual std::optional<std::string> open_picture(const std::filesystem::path& file, float w,
                                                  float h) = 0;
  // Nothing when the text, in that font (none: the frontend's default font), wrapped at that
  // width in scene units, can be drawn; otherwise why not (its lines make too large a block).
  virtual std::optional<std::string> text(const std::filesystem::path& font_file,
                                          const TextStyle& style, float width) = 0;
};

}  // namespace bw::engine
