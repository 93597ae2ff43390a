/*
 * Calls TTF_Quit once for each TTF_Init that succeeded, and not otherwise.
 */
#include "frontend_sdl/sdl_libraries.h"

#include <SDL_ttf.h>

namespace bw::sdl {

TextLibrary::TextLibrary() : ok_(TTF_Init() == 0) {}

TextLibrary::~TextLibrary() {
  if (ok_) TTF_Quit();
}

}  // namespace bw::sdl
