#pragma once
// Reads a scene definition from its JSON text. Every fault is a ContentError whose message
// names the file, the object and the field, and says what was expected.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene.h"

namespace bw::engine {

class Resolver;

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SceneLoadOptions {
  // The file name the messages give, e.g. "scenes/start.json".
  std::string file = "scene";
  // When set, the scene's "scene" field must equal it.
  std::string expected_name;
  // When set, every asset path must resolve through it.
  const Resolver* assets = nullptr;
  // When set, missing assets are appended here instead of stopping the load, so that one
  // check reports them all.
  std::vector<std::string>* asset_faults = nullptr;
};

SceneDefinition load_scene_definition(std::string_view json_text,
                                      const SceneLoadOptions& options = {});

}  // namespace bw::engine
