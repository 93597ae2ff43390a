/*
 * Finds the file behind an extensionless asset path in two stages. The path text is checked first,
 * without touching the disk; then the extensions of the kind are tried in order under the root,
 * and a hit counts only if its canonical location is still below the root. Resolver::resolve wraps
 * that search in a cache keyed by path and kind.
 */
#include "engine/resolver.h"

#include <array>
#include <system_error>

namespace bw::engine {

namespace {

constexpr std::array<std::string_view, 2> picture_extensions = {".png", ".svg"};
constexpr std::array<std::string_view, 3> sound_extensions = {".mp3", ".ogg", ".wav"};
constexpr std::array<std::string_view, 2> font_extensions = {".ttf", ".otf"};
constexpr std::array<std::string_view, 1> json_extensions = {".json"};

// Compares whole path components, not characters: with the root /data/content, the file
// /data/content2/x.png is outside, though its text begins with the root's.
bool inside(const std::filesystem::path& file, const std::filesystem::path& root) {
  auto f = file.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (r->empty()) continue;  // a trailing separator of the root
    if (f == file.end() || *f != *r) return false;
  }
  return true;
}

}  // namespace

std::span<const std::string_view> extensions_of(AssetKind kind) {
  switch (kind) {
    case AssetKind::picture:
      return picture_extensions;
    case AssetKind::sound:
      return sound_extensions;
    case AssetKind::font:
      return font_extensions;
    case AssetKind::json:
      return json_extensions;
  }
  // Reached only for a value that is no enumerator; the empty span makes the loops over it do
  // nothing.
  return {};
}

std::string candidate_files(std::string_view path, AssetKind kind) {
  std::string files;
  for (const std::string_view extension : extensions_of(kind)) {
    if (!files.empty()) files += " or ";
    files += std::string(path) + std::string(extension);
  }
  return files;
}

bool is_safe_asset_path(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('/', start);
    const std::string_view piece =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // An empty piece comes from a doubled or a trailing slash: for "ui/" the second round starts
    // at 3, the end of the text, and takes an empty piece.
    if (piece.empty() || piece == "." || piece == "..") return false;
    for (const char c : piece) {
      // Where char is signed, bytes from 0x80 up are negative and would count as control
      // characters; the cast keeps UTF-8 names allowed.
      const auto byte = static_cast<unsigned char>(c);
      if (c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f) return false;
    }
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

Resolver::Resolver(std::filesystem::path root) {
  std::error_code error;
  auto canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(root), error);
  // If the path cannot be made canonical, the root is kept as it was given.
  root_ = error ? std::move(root) : std::move(canonical);
}

std::optional<std::filesystem::path> Resolver::resolve(std::string_view path,
                                                       AssetKind kind) const {
  auto key = std::make_pair(std::string(path), kind);
  if (auto hit = cache_.find(key); hit != cache_.end()) return hit->second;
  auto found = look_up(path, kind);
  // Misses are stored too, so a file added after a failed lookup is not found by this Resolver.
  cache_.emplace(std::move(key), found);
  return found;
}

std::optional<std::filesystem::path> Resolver::look_up(std::string_view path,
                                                       AssetKind kind) const {
  if (root_.empty() || !is_safe_asset_path(path)) return std::nullopt;
  for (const std::string_view extension : extensions_of(kind)) {
    std::filesystem::path candidate = root_ / std::string(path);
    // += appends to the last piece without a separator, and keeps dots already in the name:
    // "ui/v1.2" becomes "ui/v1.2.png".
    candidate += std::string(extension);
    std::error_code error;
    // With the error_code overload, a file that cannot be examined reads as missing and the next
    // extension is tried, with no exception.
    if (!std::filesystem::is_regular_file(candidate, error)) continue;
    // A link inside the root may point out of it; follow it before trusting the file.
    auto real = std::filesystem::canonical(candidate, error);
    if (error || !inside(real, root_)) continue;
    return real;
  }
  return std::nullopt;
}

}  // namespace bw::engine
