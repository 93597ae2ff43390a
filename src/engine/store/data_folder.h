#pragma once
// Where the app keeps its store on a desktop: $XDG_DATA_HOME/bodywords, or
// $HOME/.local/share/bodywords. XDG_DATA_HOME counts only when it is an absolute path; set
// but empty or relative, it is ignored, as the XDG base directory rules say.

#include <filesystem>

namespace bw::engine {

// The folder for these two variables' values (null when unset); empty when there is none
// (no usable XDG_DATA_HOME and HOME unset or empty).
std::filesystem::path user_data_folder(const char* xdg_data_home, const char* home);

}  // namespace bw::engine
