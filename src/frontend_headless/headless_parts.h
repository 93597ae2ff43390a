#pragma once
// The app under the headless driver, composed: what its session is made of.

#include "engine/run/app_options.h"
#include "engine/run/session.h"

namespace bw::engine {

// The content folder read from the disk through the bounded reader, the store in a file of
// --data or else in memory (written at once), the virtual calendar and clock, seed 1 unless
// --seed, the house banners and the app's controller: the same run every time.
SessionOptions headless_session(const AppOptions& options);

}  // namespace bw::engine
