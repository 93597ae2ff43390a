#pragma once
// Runs the resumable routines of the current scene. A routine's first step runs when it
// is started; a later step runs in the first frame that reaches its due time, or in the
// next frame when it asked for that.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/routines.h"

namespace bw::engine {

class RoutineScheduler {
 public:
  // Runs the first step now, at the time of the frame in progress.
  void start(std::unique_ptr<platform::Routine> routine, std::uint64_t frame, double now);

  // Runs, in the order they were started, the steps of the routines due in this frame.
  // A routine started while these run is not resumed again in the same frame.
  void run_frame(std::uint64_t frame, double now);

  // Drops every routine, finished or not: the scene is going.
  void clear() { entries_.clear(); }

  std::size_t size() const { return entries_.size(); }
  // The time of the next step: now for a routine waiting for the next frame; nothing when
  // no routine waits.
  std::optional<double> next_due(double now) const;

 private:
  struct Entry {
    std::unique_ptr<platform::Routine> routine;
    std::uint64_t started_frame = 0;  // a next-frame step runs in a later frame
    std::optional<double> due;        // none: the next frame
    std::uint64_t serial = 0;
  };

  // Files the routine by its answer, or drops it when it has finished.
  void file(Entry entry, platform::Resume resume, std::uint64_t frame, double now);

  std::vector<Entry> entries_;
  std::uint64_t next_serial_ = 0;
};

}  // namespace bw::engine
