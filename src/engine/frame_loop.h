#pragma once
// The real app's frame loop on a frontend. It runs a frame only when something can change
// (input came, a routine or a timer is due, a scene switch waits) and draws only when
// something visible changed; between frames it sleeps in the frontend until the next
// input or the next due time. No busy loop.

#include <string>

#include "engine/app_options.h"

namespace bw::engine {

class Frontend;

// Runs the app from the scene (the app's first scene when empty) until it quits or the
// window closes; the exit code: 0, or 1 when the scene does not load.
int run_app(Frontend& frontend, const AppOptions& options, const std::string& scene = "");

}  // namespace bw::engine
