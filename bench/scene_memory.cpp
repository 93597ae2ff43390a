// Resident memory of the app's window after each scene of the content is shown, visited in
// one launch (so that what the caches keep between scenes counts), then the peak.
//
//   scene_memory [--content DIR] [--only SCENE]
// prints "scene NAME round R rss_kb N peak_so_far_kb P" for each scene and "peak_rss_kb N".
// With --only, a launch that shows just that scene, once.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "bench_window.h"

int main(int argc, char** argv) {
  std::string content_dir = BODYWORDS_CONTENT_DIR;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) content_dir = argv[++i];
    if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
  }

  std::vector<bw::bench::SceneInfo> scenes = bw::bench::content_scenes(content_dir);
  if (scenes.empty()) {
    std::cerr << "scene_memory: no scenes in " << content_dir << "/scenes\n";
    return 1;
  }
  std::sort(scenes.begin(), scenes.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  if (!only.empty()) scenes = {{only, 0}};
  const int rounds = only.empty() ? 2 : 1;
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("scene_memory_" + std::to_string(getpid()));
  int status = 0;
  {
    bw::bench::AppWindow app(content_dir, data);
    if (!app.ok()) {
      std::cerr << "scene_memory: no window: " << SDL_GetError() << "\n";
      return 1;
    }
    // Twice round, so that the second round shows whether anything piles up.
    for (int round = 0; round < rounds; ++round) {
      for (const auto& scene : scenes) {
        if (!app.show(scene.name)) {
          std::cerr << "scene_memory: scene " << scene.name << " does not open\n";
          status = 1;
          continue;
        }
        std::printf("scene %s round %d rss_kb %ld peak_so_far_kb %ld\n", scene.name.c_str(),
                    round + 1, bw::bench::status_kb("VmRSS"), bw::bench::status_kb("VmHWM"));
      }
    }
    std::printf("peak_rss_kb %ld\n", bw::bench::status_kb("VmHWM"));
  }
  std::filesystem::remove_all(data);
  return status;
}
