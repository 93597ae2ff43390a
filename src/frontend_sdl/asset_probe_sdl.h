#pragma once
// The content check's asset probe: opens each asset with the decoders the app draws and
// plays it with (the picture decoder, SDL_ttf, SDL_mixer), within the app's limits.

#include <memory>

#include "engine/content/asset_probe.h"

namespace bw::sdl {

std::unique_ptr<engine::AssetProbe> make_asset_probe();

}  // namespace bw::sdl
