#pragma once
// Turns logical asset names ("ui/icon_book", no extension) into files of the content root.
// The content build lists every file of the root in its index (files.json); the resolver
// finds a name's file there, by the extensions of its kind, and never probes the disk for
// them. A name that would leave the root, or that the index does not list, resolves to
// nothing. On the desktop the file is checked on the disk as well before it is trusted: a
// regular file, inside the root once links are followed.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/content/bounded_read.h"
#include "engine/content/file_access.h"

namespace bw::engine {

enum class AssetKind { picture, sound, font, json };

// An asset as frames and sounds carry it: its logical name, its kind, and the file of the
// content root that holds it (relative, "/"-separated, as the index lists it). Each
// frontend maps the file to what it reads: a path under its content folder on the desktop,
// a URL beside the page in a browser. An empty file: no asset.
struct Asset {
  AssetKind kind = AssetKind::picture;
  std::string name;
  std::string file;
  bool empty() const { return file.empty(); }
  friend bool operator==(const Asset&, const Asset&) = default;
};

// The extensions tried for a kind, in order of preference.
std::span<const std::string_view> extensions_of(AssetKind kind);

// The files a path stands for, for messages: "ui/x.png or ui/x.svg".
std::string candidate_files(std::string_view path, AssetKind kind);

// True for a relative "/"-separated path of plain pieces: no leading "/", no backslash,
// no empty, "." or ".." piece, no drive letter or other colon, no control character.
bool is_safe_asset_path(std::string_view path);

// The files of a content root, as its index lists them. The index names each folder of the
// root once, with the names of its files:
//   {"format": 2, "folders": {"": ["credits.json"], "ui": ["check.png", "cross.png"]}}
// ("" is the root itself; the index does not list itself).
class ContentIndex {
 public:
  // The index's file name in the root.
  static constexpr const char* file_name = "files.json";
  static constexpr int format_version = 2;

  ContentIndex() = default;
  // Reads an index; throws ContentError naming the index and the field at fault (another
  // format, or a folder or file name that does not make a safe relative path, is a fault).
  static ContentIndex parse(std::string_view json);

  bool contains(std::string_view file) const { return files_.find(file) != files_.end(); }
  std::size_t size() const { return files_.size(); }
  const std::set<std::string, std::less<>>& files() const { return files_; }

 private:
  std::set<std::string, std::less<>> files_;
};

class Resolver {
 public:
  // How far the disk is trusted.
  enum class FileCheck {
    on_disk,     // a listed file must also be a regular file inside the root on the disk
    index_only,  // the index alone decides (a browser, whose host serves the files)
  };

  Resolver() = default;  // no content: nothing resolves
  // The content in the files, by its index; without a readable index nothing resolves and
  // index_error() says why.
  explicit Resolver(std::shared_ptr<const FileAccess> files);
  // The content in the folder on the disk.
  explicit Resolver(std::filesystem::path root, FileCheck check = FileCheck::on_disk);

  // The content's folder on the disk; empty where its files are on none.
  const std::filesystem::path& root() const { return root_; }
  bool has_root() const { return files_ != nullptr; }
  // Empty when the index was read; otherwise what is wrong with it, naming the file.
  const std::string& index_error() const { return index_error_; }
  const ContentIndex& index() const { return index_; }

  // The asset of that name and kind, or nothing when the name is unsafe, the index does
  // not list a file for it, or (checking the disk) the file is not there or lies outside
  // the root once links are followed. Results are remembered.
  std::optional<Asset> find(std::string_view name, AssetKind kind) const;
  bool exists(std::string_view name, AssetKind kind) const { return find(name, kind).has_value(); }
  // The asset's file under the root, for reading it (scenes, word tables) or, on the
  // desktop, for handing it to a decoder.
  std::optional<std::filesystem::path> resolve(std::string_view name, AssetKind kind) const;
  // Reads the asset's file (a scene, a word table) through the content's file access,
  // refusing more than limit bytes; missing when the name resolves to nothing.
  BoundedRead read(std::string_view name, AssetKind kind, std::size_t limit) const;
  std::filesystem::path path_of(const Asset& asset) const { return root_ / asset.file; }

 private:
  std::optional<Asset> look_up(std::string_view name, AssetKind kind) const;

  std::shared_ptr<const FileAccess> files_;
  std::filesystem::path root_;  // canonical
  ContentIndex index_;
  std::string index_error_;
  mutable std::map<std::pair<std::string, AssetKind>, std::optional<Asset>, std::less<>> cache_;
};

}  // namespace bw::engine
