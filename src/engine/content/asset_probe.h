#pragma once
// Opens an asset file the way the app's frontend would, with its decoders and their limits,
// so that the content check can tell a file that is there from one that works. The engine
// has no decoders of its own: the frontend supplies the probe.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/content/resolver.h"

namespace bw::engine {

class AssetProbe {
 public:
  virtual ~AssetProbe() = default;
  // Nothing when the file opens as that kind of asset; otherwise why it does not.
  virtual std::optional<std::string> open(const std::filesystem::path& file, AssetKind kind) = 0;
};

}  // namespace bw::engine
