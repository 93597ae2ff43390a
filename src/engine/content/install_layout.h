#pragma once
// Where the app finds its content: beside its own binary, never at a path baked
// in at build time. An installed binary (PREFIX/bin/bodywords) reads
// PREFIX/share/bodywords/content; a build tree's binary
// (build/<preset>/bodywords) reads the content root built next to it.

#include <filesystem>
#include <vector>

namespace bw::engine {

// The folders tried for the content, in order, for the binary at that path.
std::vector<std::filesystem::path> content_root_candidates(const std::filesystem::path &executable);

// The first candidate that is a folder holding the app's scenes; empty when
// none is.
std::filesystem::path locate_content_root(const std::filesystem::path &executable);

// The running program's own file (from /proc/self/exe where there is one, else
// argv[0]).
std::filesystem::path running_executable(const char *argv0);

}  // namespace bw::engine
