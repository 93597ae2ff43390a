/*
 * Maps a logical name and a kind to one file listed in the content index. Construction reads and
 * parses the index through the file access; a failure there is kept as text and leaves the index
 * empty, so lookups find nothing instead of throwing. After that, find() answers from a cache or
 * asks look_up(), and resolve() and read() both go through find(), so they agree on which file a
 * name means.
 */
#include "engine/content/resolver.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "engine/content/bounded_read.h"
#include "engine/limits.h"
#include "engine/scene/scene_loader.h"

namespace bw::engine {

namespace {

// Order matters: look_up takes the first extension that fits, so x.png wins over x.svg. The spans
// handed out point into these arrays, which live as long as the program.
constexpr std::array<std::string_view, 2> picture_extensions = {".png", ".svg"};
constexpr std::array<std::string_view, 3> sound_extensions = {".mp3", ".ogg", ".wav"};
constexpr std::array<std::string_view, 2> font_extensions = {".ttf", ".otf"};
constexpr std::array<std::string_view, 1> json_extensions = {".json"};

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

// Walks the path piece by piece. For "ui/x" it checks "ui", then "x", and ends there; "ui/" leaves
// an empty last piece and is refused.
bool is_safe_asset_path(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('/', start);
    const std::string_view piece =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (piece.empty() || piece == "." || piece == "..") return false;
    for (const char c : piece) {
      // Where char is signed, the bytes of a non-ASCII UTF-8 letter are negative and would pass
      // for control characters; the cast keeps such names allowed.
      const auto byte = static_cast<unsigned char>(c);
      if (c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f) return false;
    }
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

ContentIndex ContentIndex::parse(std::string_view json) {
  const std::string where = std::string(file_name) + ": ";
  nlohmann::json index;
  try {
    index = nlohmann::json::parse(json);
  } catch (const nlohmann::json::exception& e) {
    // Every fault of the text is one of the index (a number beyond a double is no parse
    // error to the parser, but it is to this reader).
    throw ContentError(where + "not valid JSON (" + e.what() + ")");
  }
  if (!index.is_object()) throw ContentError(where + "expected an object");
  const auto format = index.find("format");
  if (format == index.end() || *format != format_version) {
    throw ContentError(where + "\"format\": expected " + std::to_string(format_version) +
                       " (rebuild the content)");
  }
  const auto folders = index.find("folders");
  if (folders == index.end() || !folders->is_object()) {
    throw ContentError(where + "\"folders\": expected an object of the root's folders");
  }
  ContentIndex parsed;
  for (const auto& [folder, names] : folders->items()) {
    const std::string field = where + "\"folders\": \"" + folder + "\"";
    // The empty name stands for the root and is let through here, since the path check refuses
    // empty paths.
    if (!folder.empty() && !is_safe_asset_path(folder)) {
      throw ContentError(field + " is not a relative path inside the content root");
    }
    if (!names.is_array()) throw ContentError(field + ": expected a list of file names");
    for (const auto& name : names) {
      if (!name.is_string()) throw ContentError(field + ": expected a list of file names");
      const auto& piece = name.get_ref<const std::string&>();
      // Folder "ui" with name "check.png" becomes "ui/check.png", the same spelling that look_up
      // builds from a name and an extension.
      std::string file = folder.empty() ? piece : folder + "/" + piece;
      // One name is one piece of a path: each file of the root has one spelling in the index.
      if (piece.find('/') != std::string::npos || !is_safe_asset_path(file)) {
        throw ContentError(field + ": \"" + piece +
                           "\" is not a file name inside the content root");
      }
      parsed.files_.insert(std::move(file));
    }
  }
  return parsed;
}

Resolver::Resolver(std::filesystem::path root, FileCheck check)
    : Resolver(std::make_shared<DiskFiles>(std::move(root), check == FileCheck::on_disk)) {}

// The pointer must not be null, as its folder is asked for at once. files_ has to stay declared
// before root_, which is initialised from it.
Resolver::Resolver(std::shared_ptr<const FileAccess> files)
    : files_(std::move(files)), root_(files_->folder()) {
  const std::filesystem::path file = root_ / ContentIndex::file_name;
  const BoundedRead text = files_->read(ContentIndex::file_name, limits::max_content_file_bytes);
  if (!text.ok()) {
    index_error_ =
        file.string() + ": cannot be read: " + text.reason +
        (text.status == BoundedRead::Status::missing ? " (the content build writes it)" : "");
    return;
  }
  try {
    index_ = ContentIndex::parse(text.text);
  } catch (const ContentError& e) {
    // The parser's message starts with the index's file name, so joining it to the root yields a
    // message that opens with the full path.
    index_error_ = (root_ / e.what()).string();
  }
}

std::optional<Asset> Resolver::find(std::string_view name, AssetKind kind) const {
  // Misses are remembered as well as hits, so a file that turns up on the disk after the first
  // lookup stays unfound by this resolver. The cache is written although the method is const.
  if (auto hit = cache_.find(std::make_pair(std::string(name), kind)); hit != cache_.end()) {
    return hit->second;
  }
  auto found = look_up(name, kind);
  cache_.emplace(std::make_pair(std::string(name), kind), found);
  return found;
}

std::optional<std::filesystem::path> Resolver::resolve(std::string_view name,
                                                       AssetKind kind) const {
  if (auto asset = find(name, kind)) return path_of(*asset);
  return std::nullopt;
}

BoundedRead Resolver::read(std::string_view name, AssetKind kind, std::size_t limit) const {
  if (auto asset = find(name, kind)) return files_->read(asset->file, limit);
  BoundedRead missing;
  missing.status = BoundedRead::Status::missing;
  missing.reason = "missing";
  return missing;
}

std::optional<Asset> Resolver::look_up(std::string_view name, AssetKind kind) const {
  // A resolver built without content has no file access and stops here.
  if (!files_ || !is_safe_asset_path(name)) return std::nullopt;
  for (const std::string_view extension : extensions_of(kind)) {
    std::string file = std::string(name) + std::string(extension);
    if (!index_.contains(file)) continue;
    // A listed but unusable file does not end the search: if x.png fails, x.svg may still be
    // taken.
    if (!files_->usable(file)) continue;
    return Asset{kind, std::string(name), std::move(file)};
  }
  return std::nullopt;
}

}  // namespace bw::engine
