#pragma once
// What the scene benchmarks share: the app's window, renderer and frontend made as the app
// makes them (on the offscreen driver when there is no display), the content's scenes, and
// the process's resident memory.

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/run/session.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/file_store.h"
#include "frontend_sdl/scene_renderer.h"
#include "frontend_sdl/sdl_frontend.h"
#include "frontend_sdl/sdl_libraries.h"
#include "frontend_sdl/window_setup.h"

namespace bw::bench {

struct SceneInfo {
  std::string name;
  std::size_t objects = 0;
};

// Every scene file of the content, with its number of objects; unreadable ones are left out.
inline std::vector<SceneInfo> content_scenes(const std::filesystem::path& content) {
  std::vector<SceneInfo> scenes;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(content / "scenes", ec)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    try {
      const engine::SceneDefinition definition = engine::load_scene_definition(text.str());
      scenes.push_back({definition.name, definition.objects.size()});
    } catch (const engine::ContentError&) {
    }
  }
  return scenes;
}

// Resident and peak resident memory of this process, in kilobytes.
inline long status_kb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return -1;
}

// The app's window with its frontend, and a session on the content attached to it.
class AppWindow {
 public:
  AppWindow(const std::string& content, const std::filesystem::path& data) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    sdl::keep_pixel_memory_returnable();  // as run_window does
    sdl::set_window_hints();
    ok_ = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!ok_) return;
    window_ = sdl::create_app_window(sdl::default_window_width, sdl::default_window_height);
    renderer_ = window_ != nullptr ? sdl::create_app_renderer(window_) : nullptr;
    ok_ = renderer_ != nullptr;
    content_ = content;
    data_ = data;
    if (ok_) fresh_session();
  }
  ~AppWindow() {
    session_.reset();
    frontend_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  bool ok() const { return ok_; }

  // A new launch on the same window: no scene read yet, no picture or text drawn yet.
  void fresh_session() {
    session_.reset();
    frontend_.reset();
    sdl::FrontendSettings settings;
    settings.default_font = sdl::default_font_file(content_);
    settings.content_root = content_;
    settings.data_folder = data_;
    frontend_ =
        std::make_unique<sdl::SdlFrontend>(window_, renderer_, settings, [](const std::string&) {});
    engine::SessionOptions options;
    options.content_root = content_;
    options.open_store = engine::file_store_in(data_, engine::FileStore::Writes::behind);
    // As in the app, where the sound device opens after the first frame, before any switch.
    frontend_->open_audio();
    session_ = std::make_unique<engine::Session>(options);
    session_->attach_frontend(frontend_.get());
    clock_ = 0;
  }

  // A tap at the centre of the named object, through the window's hit-testing, and the frame
  // it leads to presented, with the time moved on by a second (so that a quiz's next turn
  // comes); false when the scene has no such object showing.
  bool tap(const std::string& name) {
    const std::optional<engine::ObjectView> object = session_->object(name);
    if (!object || !object->active_in_scene) return false;
    session_->queue_tap(object->rect.x + object->rect.w / 2, object->rect.y + object->rect.h / 2);
    clock_ += 1.0;
    session_->set_clock(clock_);
    session_->run_frame();
    frontend_->present(session_->draw_list());
    SDL_PumpEvents();
    settle();
    return true;
  }
  std::string scene_name() const { return session_->scene_name(); }

  // What the app does once a frame shows: the store saves what the frame changed.
  void settle() { session_->flush_store(); }

  // Switches to the scene and presents its first frame, as the app does after a tap; the
  // store's changes are left for settle().
  bool show(const std::string& scene) {
    session_->request_scene(scene);
    session_->run_frame();
    frontend_->present(session_->draw_list());
    SDL_PumpEvents();
    return session_->scene_name() == scene;
  }

 private:
  bool ok_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  sdl::TextLibrary text_library_;
  std::string content_;
  std::filesystem::path data_;
  std::unique_ptr<sdl::SdlFrontend> frontend_;
  std::unique_ptr<engine::Session> session_;
  double clock_ = 0;
};

}  // namespace bw::bench
