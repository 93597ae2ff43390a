#pragma once
// The app in a desktop window, composed: what its session is made of.

#include "engine/run/app_options.h"
#include "engine/run/frontend.h"
#include "engine/run/session.h"

namespace bw::sdl {

// The content folder read from the disk through the bounded reader, the store in a file of
// the data folder (--data, or the window's own) written once each frame shows, the local
// calendar, a fresh seed each launch (unless --seed), the house banners and the app's
// controller.
engine::SessionOptions window_session(const engine::AppOptions& options,
                                      engine::WindowFrontend& frontend);

}  // namespace bw::sdl
