// The window app on SDL's offscreen video driver: what the first frame shows, and taps in
// window coordinates reaching the button under them.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/run/session.h"
#include "engine/store/file_store.h"
#include "frontend_sdl/sdl_frontend.h"
#include "frontend_sdl/sdl_libraries.h"
#include "frontend_sdl/window_app.h"
#include "frontend_sdl/window_setup.h"
#include "tone.h"

namespace bw::sdl {
namespace {

namespace fs = std::filesystem;

const fs::path test_data = BODYWORDS_TEST_DATA;

fs::path fresh_dir(const std::string& name) {
  fs::path dir = fs::path(testing::TempDir()) / (name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr load_argb(const fs::path& file) {
  SurfacePtr loaded(IMG_Load(file.c_str()), &SDL_FreeSurface);
  if (!loaded) return {nullptr, &SDL_FreeSurface};
  return {SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0), &SDL_FreeSurface};
}

struct Difference {
  double mean = 0;       // mean absolute difference per channel
  double share_off = 0;  // share of pixels off by more than 32 in some channel
};

Difference compare(const SDL_Surface* a, const SDL_Surface* b) {
  Difference d;
  long long sum = 0;
  long long off = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra =
        static_cast<const std::uint8_t*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch;
    const auto* rb =
        static_cast<const std::uint8_t*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch;
    for (int x = 0; x < a->w; ++x) {
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        const int diff = std::abs(ra[x * 4 + c] - rb[x * 4 + c]);
        sum += diff;
        worst = std::max(worst, diff);
      }
      off += worst > 32 ? 1 : 0;
    }
  }
  const double pixels = static_cast<double>(a->w) * a->h;
  d.mean = static_cast<double>(sum) / (pixels * 3);
  d.share_off = static_cast<double>(off) / pixels;
  return d;
}

// Opens the app's window on the content, saves its first frame and compares it with the
// reference (BODYWORDS_UPDATE_REFERENCE=1 writes the reference instead, to be looked at).
void expect_start_screen(const fs::path& content, const std::string& reference_name) {
  const fs::path dir = fresh_dir("window_shot");
  const fs::path shot = dir / "start.png";
  engine::AppOptions options;
  options.content_dir = content.string();
  options.data_dir = (dir / "data").string();
  WindowRun run;
  run.exit_after_first_frame = true;
  run.first_frame_png = shot.string();
  run.window_width = default_window_width;
  run.window_height = default_window_height;
  testing::internal::CaptureStdout();
  ASSERT_EQ(run_window(options, run), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("first-frame-ns "), std::string::npos) << out;

  const fs::path reference = test_data / "reference" / reference_name;
  if (std::getenv("BODYWORDS_UPDATE_REFERENCE") != nullptr) {
    fs::create_directories(reference.parent_path());
    fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
  }
  const SurfacePtr got = load_argb(shot);
  const SurfacePtr want = load_argb(reference);
  ASSERT_TRUE(got) << "no screenshot at " << shot;
  ASSERT_TRUE(want) << "no reference at " << reference
                    << " (BODYWORDS_UPDATE_REFERENCE=1 writes it)";
  ASSERT_EQ(got->w, default_window_width);
  ASSERT_EQ(got->h, default_window_height);
  ASSERT_EQ(got->w, want->w);
  ASSERT_EQ(got->h, want->h);
  // Font rasterizers may differ in a few edge pixels, never in the picture as a whole.
  const Difference d = compare(got.get(), want.get());
  EXPECT_LT(d.mean, 1.0) << "the frame differs from " << reference << "; it is at " << shot;
  EXPECT_LT(d.share_off, 0.002) << "the frame differs from " << reference << "; it is at " << shot;
}

TEST(WindowApp, TheStartScreenLooksAsItShould) {
  expect_start_screen(test_data / "fixture", "start.png");
}

#ifdef BODYWORDS_BUILT_CONTENT
// The app's own start screen, from the content the build made.
TEST(WindowApp, TheAppsStartScreenLooksAsItShould) {
  expect_start_screen(BODYWORDS_BUILT_CONTENT, "start_content.png");
}

// A window as tall as a 19.5:9 phone grows the scene as the browser does, rather than showing
// bars above and below: the header's band reaches the window's top edge, the banner its
// bottom edge, where the scene's own shape has them.
TEST(WindowApp, ATallWindowGrowsTheSceneToItsShape) {
  const fs::path dir = fresh_dir("window_tall");
  engine::AppOptions options;
  options.content_dir = BODYWORDS_BUILT_CONTENT;
  options.data_dir = (dir / "data").string();
  WindowRun run;
  run.exit_after_first_frame = true;
  run.first_frame_png = (dir / "tall.png").string();
  run.window_width = default_window_width;
  run.window_height = default_window_width * 39 / 18;
  testing::internal::CaptureStdout();
  ASSERT_EQ(run_window(options, run), 0);
  testing::internal::GetCapturedStdout();
  const SurfacePtr tall = load_argb(dir / "tall.png");
  const SurfacePtr own = load_argb(test_data / "reference" / "start_content.png");
  ASSERT_TRUE(tall && own);
  ASSERT_EQ(tall->w, default_window_width);
  ASSERT_EQ(tall->h, run.window_height);
  const auto pixel = [](const SDL_Surface* s, int x, int y) {
    const auto* row =
        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    const auto at = static_cast<std::ptrdiff_t>(x) * 4;
    return std::array<int, 3>{row[at], row[at + 1], row[at + 2]};
  };
  const int middle = tall->w / 2;
  EXPECT_EQ(pixel(tall.get(), middle, 2), pixel(own.get(), middle, 2)) << "the header's band";
  EXPECT_EQ(pixel(tall.get(), middle, tall->h - 3), pixel(own.get(), middle, own->h - 3))
      << "the bottom edge";
  EXPECT_NE(pixel(tall.get(), middle, 2), pixel(own.get(), 2, own->h / 2))
      << "the header differs from the ground a bar would show";
  fs::remove_all(dir);
}
#endif

TEST(WindowApp, HeadlessShotsAreDrawnAtTheScenesOwnSize) {
  const fs::path dir = fresh_dir("offscreen_shot");
  engine::AppOptions options;
  options.content_dir = (test_data / "fixture").string();
  engine::SessionOptions session_options;
  session_options.content_root = options.content_dir;
  engine::Session session(session_options);
  session.open("start");
  const std::unique_ptr<engine::FrameRenderer> renderer = make_offscreen_renderer(options);
  std::string error;
  ASSERT_TRUE(renderer->save_png(session.draw_list(), dir / "shot.png", error)) << error;
  const SurfacePtr shot = load_argb(dir / "shot.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->w, 1080);
  EXPECT_EQ(shot->h, 1920);
  // The Learn button's box (#3A86FF) right of its label, and the background above it.
  const auto pixel = [&](int x, int y) {
    std::uint32_t p = 0;
    SDL_memcpy(&p,
               static_cast<const std::uint8_t*>(shot->pixels) +
                   static_cast<std::ptrdiff_t>(y) * shot->pitch +
                   static_cast<std::ptrdiff_t>(x) * 4,
               4);
    return p & 0xFFFFFFu;
  };
  EXPECT_EQ(pixel(900, 1000), 0x3A86FFu);
  EXPECT_EQ(pixel(900, 880), 0xF7F3EAu);

  EXPECT_FALSE(renderer->save_png(session.draw_list(), dir / "no-such-dir" / "shot.png", error));
  EXPECT_NE(error.find("no-such-dir"), std::string::npos) << error;

  // A device that takes no bytes, or a disk that fills up halfway, is a failure.
  EXPECT_FALSE(renderer->save_png(session.draw_list(), "/dev/full", error));
  EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string why;
    const bool saved = renderer->save_png(session.draw_list(), dir / "shot.png", why);
    ::_exit(saved ? 1 : why.find("shot.png") == std::string::npos ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a write cut short was reported as a success";
  // The shot saved before is there still, whole, and no temporary file is left.
  EXPECT_TRUE(load_argb(dir / "shot.png"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"shot.png"});
}

// Sets an environment variable for the life of the guard.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~EnvGuard() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(WindowApp, WithoutADisplayItPointsToTheHeadlessMode) {
  const EnvGuard no_display("SDL_VIDEODRIVER", "no-such-display");
  engine::AppOptions options;
  options.content_dir = (test_data / "fixture").string();
  testing::internal::CaptureStderr();
  EXPECT_NE(run_window(options), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("bodywords --headless"), std::string::npos) << err;
}

// A sound of the test's folder, as a frame's asset.
engine::Asset clip(const std::string& name) {
  return {engine::AssetKind::sound, name, name + ".wav"};
}

TEST(WindowApp, EachAudioSourcePlaysOnItsOwnAndANewClipCutsOffTheOld) {
  const fs::path dir = fresh_dir("frontend_sound");
  write_tone(dir / "long.wav", 3.0, 440.0);
  write_tone(dir / "other.wav", 3.0, 660.0);
  set_window_hints();
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = create_app_window(default_window_width, default_window_height);
  SDL_Renderer* renderer = create_app_renderer(window);
  {
    std::vector<std::string> log;
    FrontendSettings settings;
    settings.data_folder = dir / "data";
    settings.content_root = dir;
    SdlFrontend frontend(window, renderer, settings,
                         [&log](const std::string& line) { log.push_back(line); });
    ASSERT_TRUE(frontend.open_audio()) << (log.empty() ? "" : log.front());

    // Sources are engine ids: the words' source and a click source play side by side.
    frontend.play_sound(7, clip("long"));
    frontend.play_sound(8, clip("other"));
    EXPECT_TRUE(frontend.sound_playing(7));
    EXPECT_TRUE(frontend.sound_playing(8));
    frontend.stop_sound(7);
    EXPECT_FALSE(frontend.sound_playing(7));
    EXPECT_TRUE(frontend.sound_playing(8)) << "stopping one source leaves the other";

    // A later scene's source takes over a channel that is quiet, never one that plays.
    frontend.play_sound(9, clip("long"));
    EXPECT_TRUE(frontend.sound_playing(9));
    EXPECT_TRUE(frontend.sound_playing(8));

    // A new clip on a playing source replaces what it played; a missing one leaves it quiet.
    frontend.play_sound(8, clip("long"));
    EXPECT_TRUE(frontend.sound_playing(8));
    frontend.play_sound(8, clip("missing"));
    EXPECT_FALSE(frontend.sound_playing(8));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("missing.wav"), std::string::npos) << log[0];
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  fs::remove_all(dir);
}

// A window and the app's session on it, driven a frame at a time.
class WindowSession {
 public:
  explicit WindowSession(const fs::path& data) {
    set_window_hints();
    EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = create_app_window(default_window_width, default_window_height);
    renderer_ = create_app_renderer(window_);
    FrontendSettings settings;
    settings.default_font = BODYWORDS_TEST_FONT;
    settings.content_root = test_data / "fixture";
    settings.data_folder = data;
    frontend_ =
        std::make_unique<SdlFrontend>(window_, renderer_, settings, [](const std::string&) {});
    engine::SessionOptions options;
    options.content_root = (test_data / "fixture").string();
    options.open_store = engine::file_store_in(data);
    session_ = std::make_unique<engine::Session>(options);
    session_->attach_frontend(frontend_.get());
    session_->open("start");
  }
  ~WindowSession() {
    session_.reset();
    frontend_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  void resize(int w, int h) {
    SDL_SetWindowSize(window_, w, h);
    pump();
  }
  // A left click at a window point, as SDL reports one.
  void click(int x, int y) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(window_);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
    }
    pump();
  }
  std::string scene() const { return session_->scene_name(); }
  bool quit() const { return session_->quit_requested(); }

 private:
  // Presents the current frame (taps map into it), then takes the queued events.
  void pump() {
    frontend_->present(session_->draw_list());
    for (const engine::InputEvent& e : frontend_->wait_events(0.0)) {
      if (e.kind == engine::InputEvent::Kind::tap) session_->queue_tap(e.x, e.y);
    }
    session_->frames(2);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  TextLibrary text_library_;
  std::unique_ptr<SdlFrontend> frontend_;
  std::unique_ptr<engine::Session> session_;
};

struct TapCase {
  const char* what;
  int window_w, window_h;
  int x, y;  // window points
  const char* scene_after;
};

std::ostream& operator<<(std::ostream& os, const TapCase& c) { return os << c.what; }

class WindowTapTest : public testing::TestWithParam<TapCase> {};

// btn_learn is at scene (140, 900, 800, 200) and opens "learn_menu"; btn_disabled at
// (140, 1420, 800, 160) would quit if it took taps.
const TapCase tap_cases[] = {
    {"the default window, on the Learn button", 540, 960, 270, 500, "learn_menu"},
    {"the Learn button's top-left corner", 540, 960, 71, 451, "learn_menu"},
    {"just above the Learn button", 540, 960, 270, 448, "start"},
    {"a landscape window: the button moves with the letterbox", 1280, 720, 640, 375, "learn_menu"},
    {"a landscape window: the bar beside the scene", 1280, 720, 100, 375, "start"},
    {"a tall window: bars above and below", 540, 1200, 270, 120 + 500, "learn_menu"},
    {"a disabled button takes no tap", 540, 960, 270, 750, "start"},
};

TEST_P(WindowTapTest, ATapReachesTheButtonUnderThePointer) {
  const TapCase& c = GetParam();
  const fs::path data = fresh_dir("window_tap");
  WindowSession app(data);
  ASSERT_EQ(app.scene(), "start");
  if (c.window_w != default_window_width || c.window_h != default_window_height)
    app.resize(c.window_w, c.window_h);
  app.click(c.x, c.y);
  EXPECT_EQ(app.scene(), c.scene_after);
  EXPECT_FALSE(app.quit());
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, WindowTapTest, testing::ValuesIn(tap_cases));

}  // namespace
}  // namespace bw::sdl
