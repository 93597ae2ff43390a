#pragma once
// The index of a content root made by a test, as the content build writes it: every file
// under the root (links too, as they are), by folder.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "engine/content/resolver.h"

namespace bw::testing {

// The index's text listing exactly these files ("/"-separated paths under the root).
inline std::string index_listing(const std::vector<std::string>& files) {
  nlohmann::json folders = nlohmann::json::object();
  for (const std::string& file : files) {
    const auto slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash);
    folders[folder].push_back(slash == std::string::npos ? file : file.substr(slash + 1));
  }
  return nlohmann::json{{"format", engine::ContentIndex::format_version}, {"folders", folders}}
      .dump();
}

inline void index_content(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_directory() && !it->is_symlink()) continue;
    const std::string file = fs::relative(it->path(), root).generic_string();
    if (file != engine::ContentIndex::file_name) files.push_back(file);
  }
  std::ofstream(root / engine::ContentIndex::file_name) << index_listing(files);
}

}  // namespace bw::testing
