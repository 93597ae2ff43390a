#pragma once
// Frames as PNG files: the renderer's current output, or a draw list drawn offscreen by the
// same renderer code that draws the window (no display needed).

#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/draw/draw_list.h"
#include "frontend_sdl/log_sink.h"

namespace bw::sdl {

// Saves what the renderer has drawn so far (before presenting). On failure, false and why.
bool save_output_png(SDL_Renderer* renderer, const std::string& path, std::string* error);

// Draws the list at width x height pixels (the scene's reference size when 0), letterboxed
// as in a window of that size, and saves it. default_font and content_root as for
// SceneRenderer.
bool save_screenshot(const engine::DrawList& list, const std::string& path, std::string* error,
                     const std::string& default_font, const std::filesystem::path& content_root,
                     int width = 0, int height = 0, LogSink log = sdl_log_sink());

}  // namespace bw::sdl
