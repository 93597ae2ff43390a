// The headless driver's commands: any bytes as a script run, or are refused line by line,
// on a small content root written at start. The scenes move between each other, so that
// taps, calls and waits reach the logic.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/run/app_options.h"
#include "frontend_headless/headless.h"

namespace {

std::string content_root;

void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto root =
      std::filesystem::temp_directory_path() / ("bw_fuzz_headless_" + std::to_string(::getpid()));
  write(root / "scenes/start.json", R"({"scene": "start", "size": [1080, 1920], "objects": [
    {"name": "gm", "controller": {}},
    {"name": "ads", "ad_manager": {}},
    {"name": "btn_menu", "rect": [0, 0, 540, 300], "box": {"fill": "#3A86FF"},
     "button": {"click": [{"call": "load_test_type"}]}},
    {"name": "btn_quit", "rect": [540, 0, 540, 300], "text": {"value": "quit"},
     "button": {"click": [{"call": "quit_app"}]}},
    {"name": "panel", "rect": [0, 400, 1080, 400], "active": false}]})");
  write(root / "scenes/test_type.json", R"({"scene": "test_type", "size": [1080, 1920],
    "objects": [{"name": "gm", "controller": {}},
    {"name": "btn_listen", "rect": [0, 0, 1080, 300],
     "button": {"click": [{"call": "load_test_menu", "arg": "listen"}]}},
    {"name": "btn_show", "rect": [0, 400, 1080, 300], "button": {"click": [{"show": "more"}]}},
    {"name": "more", "rect": [0, 800, 1080, 300], "active": false}]})");
  content_root = root.string();
  std::atexit([] { std::filesystem::remove_all(content_root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bw::engine::AppOptions options;
  options.mode = bw::engine::AppOptions::Mode::headless;
  options.content_dir = content_root;
  options.seed = 7;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out, err;
  // `shot` is refused without a renderer, like any command this build cannot run.
  bw::engine::run_headless(options, in, out, err, nullptr);
  return 0;
}
