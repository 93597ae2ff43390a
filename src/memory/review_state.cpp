/*
 * Holds the single shared review session, null at program start.
 */
#include "memory/review_state.h"

namespace bw::memory {

std::unique_ptr<ReviewSession> ReviewState::session;

}  // namespace bw::memory
