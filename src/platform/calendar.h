#pragma once
// The learner's calendar: which local day it is.

#include <cstdint>

namespace bw::platform {

class Calendar {
 public:
  virtual ~Calendar() = default;
  // Today as a local calendar day: days since 1970-01-01 in the learner's time zone.
  virtual std::int32_t today() const = 0;
};

}  // namespace bw::platform
