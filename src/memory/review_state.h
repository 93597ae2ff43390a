#pragma once
// The review session in progress, which outlives the scenes its questions are asked in.

#include <memory>

#include "memory/review_session.h"

namespace bw::memory {

struct ReviewState {
  ReviewState() = delete;
  // The session being asked, or the one just finished (its summary shows it); none before
  // the first review and after leaving one.
  static std::unique_ptr<ReviewSession> session;
  static void reset() { session.reset(); }
};

}  // namespace bw::memory
