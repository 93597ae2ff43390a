#pragma once
// Where the frontend writes its few diagnostic lines (a missing font, running silent).

#include <functional>
#include <string>

namespace bw::sdl {

using LogSink = std::function<void(const std::string& line)>;

// Writes to standard error through SDL's log.
LogSink sdl_log_sink();

}  // namespace bw::sdl
