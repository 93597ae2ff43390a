// Time from a scene switch request to its first frame drawn in the app's window, on every
// scene of the content: the first visit of a launch (scene file read, pictures decoded, texts
// rendered) and a return visit (from another scene, the frontend's caches warm).
//
//   scene_switch_bench [--content DIR] [benchmark flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "bench_window.h"

namespace {

std::string content_dir = BODYWORDS_CONTENT_DIR;
// One window serves every benchmark. It is made in main once the content folder is known, and
// released there before the data folder is removed.
std::unique_ptr<bw::bench::AppWindow> app;

// The new session is made with the clock paused, so every iteration meets the scene unread and
// undrawn. Saving the store is paused out too, leaving just the switch and its first frame in the
// figure.
void first_visit(benchmark::State& state, const std::string& scene) {
  for (auto _ : state) {
    state.PauseTiming();
    app->fresh_session();
    state.ResumeTiming();
    if (!app->show(scene)) state.SkipWithError(("scene " + scene + " does not open").c_str());
    state.PauseTiming();
    app->settle();
    state.ResumeTiming();
  }
}

// The first show, before the loop, fills the caches. Each iteration then leaves for the other
// scene untimed, because the timed part has to be a switch back.
void return_visit(benchmark::State& state, const std::string& scene, const std::string& other) {
  app->fresh_session();
  app->show(scene);
  for (auto _ : state) {
    state.PauseTiming();
    app->show(other);
    app->settle();
    state.ResumeTiming();
    if (!app->show(scene)) state.SkipWithError(("scene " + scene + " does not open").c_str());
    state.PauseTiming();
    app->settle();
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
      content_dir = argv[++i];
    } else {
      args.push_back(argv[i]);
    }
  }
  int bench_argc = static_cast<int>(args.size());
  benchmark::Initialize(&bench_argc, args.data());

  std::vector<bw::bench::SceneInfo> scenes = bw::bench::content_scenes(content_dir);
  if (scenes.empty()) {
    std::cerr << "scene_switch_bench: no scenes in " << content_dir << "/scenes\n";
    return 1;
  }
  // Largest first: front() is used below both as the scene that "start" returns from and as the
  // reported largest scene.
  std::sort(scenes.begin(), scenes.end(),
            [](const auto& a, const auto& b) { return a.objects > b.objects; });
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("scene_switch_bench_" + std::to_string(getpid()));
  app = std::make_unique<bw::bench::AppWindow>(content_dir, data);
  if (!app->ok()) {
    std::cerr << "scene_switch_bench: no window: " << SDL_GetError() << "\n";
    return 1;
  }

  for (const auto& scene : scenes) {
    // Registering only records the function and its arguments; nothing is shown until
    // RunSpecifiedBenchmarks.
    benchmark::RegisterBenchmark(("first_visit/" + scene.name).c_str(), first_visit, scene.name)
        ->Unit(benchmark::kMillisecond);
    // Most scenes are returned to from "start", which cannot be its own partner and so takes the
    // largest scene.
    const std::string other = scene.name == "start" ? scenes.front().name : "start";
    benchmark::RegisterBenchmark(("return_visit/" + scene.name).c_str(), return_visit, scene.name,
                                 other)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::AddCustomContext(
      "largest scene",
      scenes.front().name + " (" + std::to_string(scenes.front().objects) + " objects)");

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The session keeps its store in the data folder, so it has to be gone before that folder is
  // deleted.
  app.reset();
  std::filesystem::remove_all(data);
  return 0;
}
