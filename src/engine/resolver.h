#pragma once
// Turns logical asset paths ("ui/icon_book", no extension) into files inside the content
// root. A path that would leave the root resolves to nothing, whatever is on disk.

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace bw::engine {

enum class AssetKind { picture, sound, font, json };

// The extensions tried for a kind, in order of preference.
std::span<const std::string_view> extensions_of(AssetKind kind);

// The files a path stands for, for messages: "ui/x.png or ui/x.svg".
std::string candidate_files(std::string_view path, AssetKind kind);

// True for a relative "/"-separated path of plain pieces: no leading "/", no backslash,
// no empty, "." or ".." piece, no drive letter or other colon, no control character.
bool is_safe_asset_path(std::string_view path);

class Resolver {
 public:
  Resolver() = default;  // no root: nothing resolves
  explicit Resolver(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  bool has_root() const { return !root_.empty(); }

  // The file of the asset, or nothing when the path is unsafe, the file is missing, or it
  // lies outside the root once links are followed. Results are remembered.
  std::optional<std::filesystem::path> resolve(std::string_view path, AssetKind kind) const;
  bool exists(std::string_view path, AssetKind kind) const {
    return resolve(path, kind).has_value();
  }

 private:
  std::optional<std::filesystem::path> look_up(std::string_view path, AssetKind kind) const;

  std::filesystem::path root_;  // canonical
  mutable std::map<std::pair<std::string, AssetKind>, std::optional<std::filesystem::path>> cache_;
};

}  // namespace bw::engine
