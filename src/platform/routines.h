#pragma once
// Resumable routines on the main thread. A routine is a stepped object: each resumption
// runs one step and says when the next one is due.

#include <memory>

namespace bw::platform {

struct Resume {
  enum class Kind { next_frame, after_seconds, finished };
  Kind kind = Kind::finished;
  double seconds = 0.0;

  static Resume next_frame() { return {Kind::next_frame, 0.0}; }
  // Inside a routine, the way to wait: resume after the given number of seconds.
  static Resume wait_seconds(double seconds) { return {Kind::after_seconds, seconds}; }
  static Resume finished() { return {Kind::finished, 0.0}; }
};

class Routine {
 public:
  virtual ~Routine() = default;
  virtual Resume step() = 0;
};

class Routines {
 public:
  virtual ~Routines() = default;
  // Runs the routine's first step at once, later steps when they are due. The routine
  // belongs to the current scene and is dropped, unfinished or not, when the scene goes.
  virtual void start_routine(std::unique_ptr<Routine> routine) = 0;
};

}  // namespace bw::platform
