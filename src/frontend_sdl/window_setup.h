#pragma once
// How the app's window and renderer are made, shared with the bare-window benchmark so that
// the two start the same way. Header only, SDL only.

#include <SDL.h>

#include <algorithm>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bw::sdl {

inline constexpr const char* window_title = "Body Words";
inline constexpr int default_window_width = 540;
inline constexpr int default_window_height = 960;

// Pixel buffers (decoded pictures, rendered texts) are large and short-lived. glibc would
// otherwise raise its threshold for serving them from fresh pages after the first few are
// freed, and keep the freed memory in each decoding thread's heap; with a fixed threshold
// every buffer above it goes back to the system when freed.
inline void keep_pixel_memory_returnable() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

// Hints set before SDL starts.
inline void set_window_hints() {
  // A tap on an unfocused window is still a tap.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The window stays a phone-like window; the desktop's compositor is left alone.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // A still picture redrawn only when it changes needs no GPU: SDL's software renderer
  // starts in half the time and a tenth of the memory of loading an OpenGL driver, and it
  // draws exactly what the offscreen screenshots show. SDL_RENDER_DRIVER still overrides.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// width x height: the window's size in points; 0 for the default, made smaller (keeping its
// shape) on a screen too short for it.
inline SDL_Window* create_app_window(int width = 0, int height = 0) {
  int w = width > 0 ? width : default_window_width;
  int h = height > 0 ? height : default_window_height;
  SDL_Rect usable;
  if ((width <= 0 || height <= 0) && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
      h > usable.h * 9 / 10) {
    h = std::max(usable.h * 9 / 10, 320);
    w = h * default_window_width / default_window_height;
  }
  return SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

// The app's own icon on the window and in the taskbar, from the content root; the window
// keeps the system's icon when the file is missing.
inline bool set_app_icon(SDL_Window* window, const std::string& content_dir) {
  const std::string file = content_dir + "/ui/app_icon.bmp";
  SDL_Surface* icon = SDL_LoadBMP(file.c_str());
  if (icon == nullptr) return false;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
  return true;
}

inline SDL_Renderer* create_app_renderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
  return renderer;
}

}  // namespace bw::sdl
