// The resolver reading a content root whose index (files.json) holds any bytes: it reads the
// index through the bounded reader, and every name it resolves, listed or not, is a regular
// file inside the root. An exception or a file outside the root is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/content/resolver.h"

namespace fs = std::filesystem;

namespace {

const fs::path& root() {
  static const fs::path folder = [] {
    fs::path made = fs::temp_directory_path() / ("bw_fuzz_resolver_" + std::to_string(::getpid()));
    fs::create_directories(made / "ui");
    fs::create_directories(made / "scenes");
    std::ofstream(made / "ui" / "icon.png") << "png";
    std::ofstream(made / "scenes" / "start.json") << "{}";
    fs::create_symlink("/etc/hostname", made / "ui" / "out.png");
    fs::create_directories(made / "ui" / "folder.png");
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& top = root();
  {
    std::ofstream index(top / bw::engine::ContentIndex::file_name,
                        std::ios::binary | std::ios::trunc);
    index.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const bw::engine::Resolver resolver(top);
  if (resolver.index_error().empty() == false &&
      resolver.index_error().find(bw::engine::ContentIndex::file_name) == std::string::npos)
    __builtin_trap();  // a message that does not name the index
  using bw::engine::AssetKind;
  const std::pair<std::string_view, AssetKind> names[] = {
      {"ui/icon", AssetKind::picture},    {"ui/out", AssetKind::picture},
      {"ui/folder", AssetKind::picture},  {"scenes/start", AssetKind::json},
      {"../ui/icon", AssetKind::picture}, {"ui//icon", AssetKind::picture},
  };
  const std::string base = top.lexically_normal().string() + "/";
  for (const auto& [name, kind] : names) {
    const auto file = resolver.resolve(name, kind);
    if (!file) continue;
    if (file->lexically_normal().string().rfind(base, 0) != 0) __builtin_trap();
    std::error_code error;
    if (!fs::is_regular_file(*file, error)) __builtin_trap();
    if (fs::canonical(*file, error).string().rfind(fs::canonical(top).string() + "/", 0) != 0)
      __builtin_trap();
  }
  return 0;
}
