#pragma once
// The index of a content root made by a test, as the content build writes it: every file
// under the root (links too, as they are), with its size.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "engine/resolver.h"

namespace bw::testing {

inline void index_content(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  nlohmann::json files = nlohmann::json::object();
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_directory() && !it->is_symlink()) continue;
    const std::string file = fs::relative(it->path(), root).generic_string();
    if (file == engine::ContentIndex::file_name) continue;
    std::error_code size_error;
    const auto bytes = fs::file_size(it->path(), size_error);
    files[file] = {{"bytes", size_error ? 0 : bytes}};
  }
  std::ofstream(root / engine::ContentIndex::file_name)
      << nlohmann::json{{"format", 1}, {"files", files}}.dump();
}

}  // namespace bw::testing
