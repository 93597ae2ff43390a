#pragma once
// The headless driver: the app on a virtual clock, no window and no sound device, driven
// by commands one a line (see usage_text). Each `dump` prints the session's dump line; when
// the app quits it prints a last one and stops reading. A malformed command is reported on
// err with its line number and makes the exit code non-zero, but the script goes on.

#include <iosfwd>

#include "engine/run/app_options.h"

namespace bw::engine {

class FrameRenderer;

// renderer: draws `shot` files; none when the build has no renderer. A line longer than
// the driver takes stops the script there, as a fault.
int run_headless(const AppOptions& options, std::istream& in, std::ostream& out, std::ostream& err,
                 FrameRenderer* renderer);

// Reads the commands from options.script, or from standard input when that is empty or "-".
// A script that is a folder or cannot be opened is reported on err, exit code 2.
int run_headless(const AppOptions& options, std::ostream& out, std::ostream& err,
                 FrameRenderer* renderer);

}  // namespace bw::engine
