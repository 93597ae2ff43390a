// Every test of the frontend runs without a display or a sound card, whatever the shell
// has: SDL's offscreen video driver and dummy audio driver, unless the run names others.

#include <cstdlib>

namespace {

const bool headless = [] {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  return true;
}();

}  // namespace
