#pragma once
// Writes a file whole or not at all: into a temporary file of its own beside it (created
// exclusively, never through a link), every write and the close checked, synced, then renamed
// over the name. A failure leaves the name as it was and says why; a full disk never leaves
// a truncated file behind a report of success.

#include <filesystem>
#include <string>
#include <string_view>

namespace bw::engine {

// False and why (naming the file) when the file was not written. A name that is there but is
// no regular file (a device, a folder) is refused, not replaced.
bool write_whole_file(const std::filesystem::path& file, std::string_view bytes,
                      std::string& error);

}  // namespace bw::engine
