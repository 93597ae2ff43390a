// The window wears the app's own icon, made by the content build from the icon's SVG.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "frontend_sdl/window_setup.h"

namespace bw::sdl {
namespace {

#ifdef BODYWORDS_BUILT_CONTENT
using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Needs a surface with four bytes a pixel, and x and y inside it. Rows lie pitch bytes apart,
// which may be more than width * 4, and memcpy avoids reading through a misaligned or wrongly
// typed pointer.
SDL_Color pixel_at(SDL_Surface* surface, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface->pitch;
  std::uint32_t value = 0;
  std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
  SDL_Color c{};
  SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

TEST(AppIcon, IsTheAppsOwnWithRoundedTransparentCorners) {
  const std::string file = std::string(BODYWORDS_BUILT_CONTENT) + "/ui/app_icon.bmp";
  SurfacePtr loaded(SDL_LoadBMP(file.c_str()), &SDL_FreeSurface);
  ASSERT_TRUE(loaded) << SDL_GetError();
  // Conversion makes a second surface, so each has its own owner to free it. The fixed 32-bit
  // format is what pixel_at relies on, whatever depth the BMP has.
  SurfacePtr icon(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0),
                  &SDL_FreeSurface);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->w, 128);
  EXPECT_EQ(icon->h, 128);
  EXPECT_EQ(pixel_at(icon.get(), 0, 0).a, 0) << "the corner is cut round";
  const SDL_Color blue = pixel_at(icon.get(), 8, 64);  // the learning blue #2F7DE1
  EXPECT_EQ(blue.a, 255);
  // A tolerance of 2 lets red lie between 45 and 49, around 0x2F (47).
  EXPECT_NEAR(blue.r, 0x2F, 2);
  EXPECT_NEAR(blue.g, 0x7D, 2);
  EXPECT_NEAR(blue.b, 0xE1, 2);
}

TEST(AppIcon, TheWindowTakesIt) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("icon", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  EXPECT_TRUE(set_app_icon(window, BODYWORDS_BUILT_CONTENT));
  // The same window has just taken an icon, so false here comes from the folder alone.
  EXPECT_FALSE(set_app_icon(window, "/nonexistent"));
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
#endif

}  // namespace
}  // namespace bw::sdl
