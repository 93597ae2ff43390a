/*
 * Wraps SDL_Log as a LogSink, printing percent signs in a line literally.
 */
#include "frontend_sdl/log_sink.h"

#include <SDL.h>

namespace bw::sdl {

LogSink sdl_log_sink() {
  return [](const std::string& line) { SDL_Log("%s", line.c_str()); };
}

}  // namespace bw::sdl
