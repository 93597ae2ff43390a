// The yardstick for the app's start-up: a bare SDL2 window made the way the app makes its
// window, cleared and presented once. It prints, like `bodywords --exit-after-first-frame`,
// the monotonic clock in nanoseconds at the moment its first frame was presented.

#include <SDL.h>

#include <cstdio>
#include <ctime>

#include "frontend_sdl/window_setup.h"

int main(int, char**) {
  bw::sdl::set_window_hints();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = bw::sdl::create_app_window();
  SDL_Renderer* renderer = window != nullptr ? bw::sdl::create_app_renderer(window) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 0xF7, 0xF3, 0xEA, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::printf("first-frame-ns %lld\n",
              static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
  std::fflush(stdout);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
