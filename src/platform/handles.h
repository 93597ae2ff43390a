#pragma once
// Handles that the logic holds for things the platform owns. They are plain values:
// copying one never copies what it refers to, and an empty handle means "none".

#include <cstdint>
#include <string>
#include <utility>

namespace bw::platform {

// A scene object of the current scene. Id 0 is none. Ids are never reused within a run,
// so a handle kept past its scene simply finds nothing.
struct ObjectRef {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(ObjectRef, ObjectRef) = default;
};

// A loaded picture or sound clip, named by its logical asset path (no extension).
// An empty path means none: the asset was missing.
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  explicit operator bool() const { return !path_.empty(); }
  friend bool operator==(const AssetRef&, const AssetRef&) = default;

 private:
  std::string path_;
};

using PictureRef = AssetRef;
using SoundRef = AssetRef;

// The audio source on a scene object. Id 0 is none.
struct AudioSourceRef {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(AudioSourceRef, AudioSourceRef) = default;
};

}  // namespace bw::platform
