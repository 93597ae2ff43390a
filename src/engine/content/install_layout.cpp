/*
 * Finds the content folder from the location of the running binary: running_executable gives the
 * path, and locate_content_root tests the candidates built from it, installed layout first.
 */
#include "engine/content/install_layout.h"

#include <system_error>

namespace bw::engine {

std::vector<std::filesystem::path> content_root_candidates(
    const std::filesystem::path &executable) {
  const std::filesystem::path bin = executable.parent_path();
  return {bin.parent_path() / "share" / "bodywords" / "content", bin / "content"};
}

std::filesystem::path locate_content_root(const std::filesystem::path &executable) {
  for (const auto &folder : content_root_candidates(executable)) {
    std::error_code ec;
    // The scenes subfolder must exist, so an unrelated content folder is passed over; an error
    // counts as a miss.
    if (std::filesystem::is_directory(folder / "scenes", ec)) return folder.lexically_normal();
  }
  return {};
}

std::filesystem::path running_executable(const char *argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Where the link cannot be read, argv0 decides.
  if (!ec && !self.empty()) return self;
  if (argv0 == nullptr || *argv0 == 0) return {};
  self = std::filesystem::weakly_canonical(argv0, ec);
  return ec ? std::filesystem::path(argv0) : self;
}

}  // namespace bw::engine
