// The content index (files.json) on any bytes: read into a list of safe relative paths, or
// refused with a ContentError naming the index. Any other exception, or a listed file that
// could leave the content root, is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/resolver.h"
#include "engine/scene/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const bw::engine::ContentIndex index = bw::engine::ContentIndex::parse(text);
    for (const std::string& file : index.files()) {
      if (!bw::engine::is_safe_asset_path(file)) __builtin_trap();
      if (!index.contains(file)) __builtin_trap();
    }
  } catch (const bw::engine::ContentError& e) {
    if (std::string_view(e.what()).find(bw::engine::ContentIndex::file_name) ==
        std::string_view::npos)
      __builtin_trap();  // a message that does not name the index
  }
  return 0;
}
