#pragma once
// Links on a desktop: freedesktop's handler registry (xdg-mime) tells whether a
// scheme has a handler, and SDL_OpenURL (xdg-open) opens the link.

#include <string>
#include <string_view>

#include "engine/links/link_opening.h"

namespace bw::sdl {

class DesktopLinkOpener final : public engine::LinkOpener {
 public:
  bool has_handler(std::string_view scheme) override;
  bool open(const std::string &url) override;
};

}  // namespace bw::sdl
