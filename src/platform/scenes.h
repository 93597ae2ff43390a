#pragma once
// Scene switching. A load is a request: it takes effect between frames, after the
// operation that made it has run to its end.

#include <string>

namespace bw::platform {

class Scenes {
 public:
  virtual ~Scenes() = default;
  virtual void load_scene(const std::string& name) = 0;
  virtual std::string current_scene_name() const = 0;
};

}  // namespace bw::platform
