#pragma once
// The content check's asset probe: opens each asset with the decoders the app draws and
// plays it with (the picture decoder, SDL_ttf, SDL_mixer), within the app's limits.

#include <memory>
#include <string>

#include "engine/content/asset_probe.h"

namespace bw::sdl {

// default_font: the font of texts that name none, as the window draws them.
std::unique_ptr<engine::AssetProbe> make_asset_probe(std::string default_font = {});

}  // namespace bw::sdl
