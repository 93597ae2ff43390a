/*
 * Turns two environment values into a path without touching the disk.
 */
#include "engine/store/data_folder.h"

namespace bw::engine {

std::filesystem::path user_data_folder(const char* xdg_data_home, const char* home) {
  namespace fs = std::filesystem;
  fs::path base;
  if (xdg_data_home != nullptr && fs::path(xdg_data_home).is_absolute()) {
    base = xdg_data_home;
  } else if (home != nullptr && *home != '\0') {
    base = fs::path(home) / ".local" / "share";
  } else {
    // Leaves before the append below, which would yield a relative path.
    return {};
  }
  return base / "bodywords";
}

}  // namespace bw::engine
