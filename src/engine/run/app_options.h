#pragma once
// How the app was asked to run, from its command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/catalogue_names.h"

namespace bw::engine {

struct AppOptions {
  enum class Mode { window, headless, check_content, help };
  Mode mode = Mode::window;
  std::string content_dir;            // the content root
  std::string data_dir;               // empty: the frontend's data folder (headless: memory)
  std::optional<std::uint32_t> seed;  // empty: headless 1, window a fresh seed each launch
  std::string script;                 // headless: the command file; empty: standard input
  // Window: close right after the first frame and print when it was presented, for
  // measuring start-up.
  bool exit_after_first_frame = false;
};

// The scene the app opens on.
inline constexpr const char* first_scene = scene::start;

// Reads the arguments after the program name; error set and nothing returned on a fault.
std::optional<AppOptions> parse_command_line(const std::vector<std::string>& args,
                                             const std::string& default_content_dir,
                                             std::string& error);

std::string usage_text();

}  // namespace bw::engine
