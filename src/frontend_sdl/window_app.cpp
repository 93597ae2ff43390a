#include "frontend_sdl/window_app.h"

#include <SDL.h>

#include <cstdio>

#include "engine/frame_loop.h"
#include "engine/resolver.h"
#include "engine/scene_loader.h"
#include "frontend_sdl/screenshot.h"
#include "frontend_sdl/sdl_frontend.h"
#include "frontend_sdl/sdl_libraries.h"
#include "frontend_sdl/text_preloader.h"
#include "frontend_sdl/window_setup.h"

namespace bw::sdl {
namespace {

// The texts of the first scene as a window of the default size shows them. Rendering them is
// most of the work of the first frame; it runs while SDL opens the window.
std::vector<TextRequest> first_scene_texts(const engine::Resolver& assets,
                                           const std::string& scene_name,
                                           const std::string& default_font) {
  const auto file = assets.resolve("scenes/" + scene_name, engine::AssetKind::json);
  if (!file) return {};
  std::size_t size = 0;
  void* text = SDL_LoadFile(file->c_str(), &size);
  if (text == nullptr) return {};
  engine::SceneDefinition scene;
  try {
    scene = engine::load_scene_definition(std::string_view(static_cast<const char*>(text), size));
  } catch (const engine::ContentError&) {
    SDL_free(text);
    return {};  // the session reports it
  }
  SDL_free(text);

  const look::Letterbox letterbox(scene.size.w, scene.size.h, default_window_width,
                                  default_window_height, default_window_width,
                                  default_window_height);
  std::vector<TextRequest> texts;
  std::vector<bool> shown(scene.objects.size(), false);
  for (std::size_t i = 0; i < scene.objects.size(); ++i) {
    const engine::SceneObject& object = scene.objects[i];
    const bool parent_shown = object.parent < 0 || shown[static_cast<std::size_t>(object.parent)];
    shown[i] = parent_shown && object.active && object.opacity > 0;
    if (!shown[i]) continue;
    const engine::Rect out = letterbox.to_output(object.rect);
    if (object.text && !object.text->value.empty()) {
      std::string font = default_font;
      if (!object.text->font.empty()) {
        const auto own = assets.resolve(object.text->font, engine::AssetKind::font);
        font = own ? own->string() : std::string();
      }
      texts.push_back({font, object.text->size * letterbox.scale(), *object.text, out.w});
    }
  }
  return texts;
}

class OffscreenFrameRenderer : public engine::FrameRenderer {
 public:
  OffscreenFrameRenderer(std::string default_font, std::filesystem::path content_root)
      : font_(std::move(default_font)), content_root_(std::move(content_root)) {}
  bool save_png(const engine::DrawList& frame, const std::filesystem::path& file,
                std::string& error) override {
    return save_screenshot(frame, file.string(), &error, font_, content_root_);
  }

 private:
  std::string font_;
  std::filesystem::path content_root_;
};

}  // namespace

std::unique_ptr<engine::FrameRenderer> make_offscreen_renderer(const engine::AppOptions& options) {
  return std::make_unique<OffscreenFrameRenderer>(default_font_file(options.content_dir),
                                                  options.content_dir);
}

int run_window(const engine::AppOptions& options, const WindowRun& run) {
  keep_pixel_memory_returnable();
  // The first scene's texts are rendered while SDL opens the window.
  const TextLibrary text_library;
  const std::string default_font = default_font_file(options.content_dir);
  // The session reads the content through the same resolver: its index is read once.
  engine::Resolver assets(options.content_dir);
  TextPreloader text_preloader;
  if (text_library.ok())
    text_preloader.start(first_scene_texts(
        assets, run.scene.empty() ? engine::first_scene : run.scene, default_font));

  set_window_hints();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr,
                 "bodywords: no display to open a window on (%s).\n"
                 "Without a display, run the app headless: bodywords --headless\n",
                 SDL_GetError());
    return 1;
  }
  SDL_Window* window = create_app_window(run.window_width, run.window_height);
  if (window != nullptr) set_app_icon(window, options.content_dir);
  SDL_Renderer* renderer = window != nullptr ? create_app_renderer(window) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr,
                 "bodywords: cannot open a window (%s).\n"
                 "Without a display, run the app headless: bodywords --headless\n",
                 SDL_GetError());
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }

  const bool exit_after_first_frame = run.exit_after_first_frame || options.exit_after_first_frame;
  int status = 0;
  {
    FrontendSettings settings;
    settings.default_font = default_font;
    settings.content_root = options.content_dir;
    settings.text_preloader = &text_preloader;
    if (!options.data_dir.empty()) settings.data_folder = options.data_dir;
    settings.quit_after_first_frame = exit_after_first_frame;
    settings.on_first_frame = [&run](SDL_Renderer* r) {
      if (!run.first_frame_png.empty()) {
        std::string error;
        if (!save_output_png(r, run.first_frame_png, &error))
          std::fprintf(stderr, "bodywords: %s\n", error.c_str());
      }
    };
    SdlFrontend frontend(window, renderer, settings);

    status = engine::run_app(frontend, options, run.scene, std::move(assets));
    if (status == 0 && exit_after_first_frame && frontend.first_presented_ns() != 0) {
      std::printf("first-frame-ns %lld\n", frontend.first_presented_ns());
      std::fflush(stdout);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}

}  // namespace bw::sdl
