// Resident memory of the app's window after each scene of the content is shown, visited in
// one launch (so that what the caches keep between scenes counts), then the peak.
//
//   scene_memory [--content DIR] [--only SCENE] [--taps N]
// prints "scene NAME round R rss_kb N peak_so_far_kb P" for each scene and "peak_rss_kb N".
// With --only, a launch that shows just that scene, once. With --taps, a launch that taps
// through the learning and quiz screens N times (the same round of taps over and over) and
// prints "taps N rss_kb_after_warm_up A rss_kb_at_end B peak_rss_kb P".

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bench_window.h"

namespace {

// One round of taps a learner makes: into the easy set's learning screen, pages through it
// with its sound, back out, into the listening quiz, answers, back to the start.
const std::vector<std::string> tap_round = {
    "btn_learn", "btn_easy",  "btn_next",  "btn_next",  "btn_listen",      "btn_next",  "btn_prev",
    "btn_next",  "btn_back",  "btn_back",  "btn_quiz",  "btn_type_listen", "btn_easy",  "btn_word1",
    "btn_word2", "btn_word3", "btn_word4", "btn_word1", "btn_word2",       "btn_word3", "btn_word4",
    "btn_back",  "btn_back",  "btn_back",  "btn_back"};

int tap_tour(bw::bench::AppWindow& app, long taps) {
  if (!app.show("start")) return 1;
  app.settle();
  long done = 0;
  long missed = 0;
  long warm_kb = -1;
  const long warm_up = std::min(taps / 10, 1000L);
  for (std::size_t i = 0; done < taps; i = (i + 1) % tap_round.size()) {
    // A round that lost its way (a missed button) starts again from the start screen.
    if (i == 0 && app.scene_name() != "start") {
      if (!app.show("start")) return 1;
      app.settle();
    }
    if (!app.tap(tap_round[i])) ++missed;
    if (++done == warm_up) warm_kb = bw::bench::status_kb("VmRSS");
  }
  std::printf("taps %ld rss_kb_after_warm_up %ld rss_kb_at_end %ld peak_rss_kb %ld missed %ld\n",
              taps, warm_kb, bw::bench::status_kb("VmRSS"), bw::bench::status_kb("VmHWM"), missed);
  return missed * 10 > taps ? 1 : 0;  // most taps must land on their buttons
}

}  // namespace

int main(int argc, char** argv) {
  std::string content_dir = BODYWORDS_CONTENT_DIR;
  std::string only;
  long taps = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) content_dir = argv[++i];
    if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
    if (std::strcmp(argv[i], "--taps") == 0 && i + 1 < argc) taps = std::atol(argv[++i]);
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
    if (taps > 0) {
      status = tap_tour(app, taps);
    }
    // Twice round, so that the second round shows whether anything piles up.
    for (int round = 0; taps == 0 && round < rounds; ++round) {
      for (const auto& scene : scenes) {
        if (!app.show(scene.name)) {
          std::cerr << "scene_memory: scene " << scene.name << " does not open\n";
          status = 1;
          continue;
        }
        app.settle();
        std::printf("scene %s round %d rss_kb %ld peak_so_far_kb %ld\n", scene.name.c_str(),
                    round + 1, bw::bench::status_kb("VmRSS"), bw::bench::status_kb("VmHWM"));
      }
    }
    if (taps == 0) std::printf("peak_rss_kb %ld\n", bw::bench::status_kb("VmHWM"));
  }
  std::filesystem::remove_all(data);
  return status;
}
