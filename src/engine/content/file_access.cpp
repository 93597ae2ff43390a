/*
 * Gives the content files two sources behind one interface: a folder on disk and a map in memory.
 * The disk source fixes its folder once at construction and joins each name to it, while its
 * usable() also checks where links lead. The memory source answers from its map, and both report a
 * failed read through the result's status.
 */
#include "engine/content/file_access.h"

#include <system_error>
#include <utility>

namespace bw::engine {

namespace {

// Compares whole path pieces, not characters, so /data/content2 is not inside /data/content. The
// root itself counts as inside.
bool inside(const std::filesystem::path& file, const std::filesystem::path& root) {
  auto f = file.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (r->empty()) continue;  // a trailing separator of the root
    if (f == file.end() || *f != *r) return false;
  }
  return true;
}

}  // namespace

DiskFiles::DiskFiles(std::filesystem::path folder, bool check_disk) : check_disk_(check_disk) {
  std::error_code error;
  auto canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(folder), error);
  // Links in the folder are resolved here because usable() compares it piece by piece with a
  // canonical file path.
  folder_ = error ? std::move(folder) : std::move(canonical);
}

BoundedRead DiskFiles::read(std::string_view file, std::size_t limit) const {
  return read_bounded_file(folder_ / file, limit);
}

bool DiskFiles::usable(std::string_view file) const {
  if (!check_disk_) return true;
  const std::filesystem::path candidate = folder_ / file;
  std::error_code error;
  if (!std::filesystem::is_regular_file(candidate, error)) return false;
  // A link inside the folder may point out of it; follow it before trusting the file.
  const auto real = std::filesystem::canonical(candidate, error);
  return !error && inside(real, folder_);
}

BoundedRead MemoryFiles::read(std::string_view file, std::size_t limit) const {
  BoundedRead result;
  const auto it = files_.find(file);
  if (it == files_.end()) {
    result.status = BoundedRead::Status::missing;
    result.reason = "missing";
  } else if (it->second.size() > limit) {
    result.status = BoundedRead::Status::too_large;
    result.reason = "it is " + std::to_string(it->second.size()) + " bytes, more than the " +
                    std::to_string(limit) + " allowed";
  } else {
    result.status = BoundedRead::Status::ok;
    result.text = it->second;
  }
  return result;
}

bool MemoryFiles::usable(std::string_view file) const {
  // With Others::served this is true even for a name that read() reports as missing.
  return others_ == Others::served || files_.find(file) != files_.end();
}

}  // namespace bw::engine
