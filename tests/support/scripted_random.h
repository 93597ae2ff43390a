#pragma once
// A random source for tests of the pure quiz steps: it hands out scripted values in order
// and records every range it was asked for.

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/random.h"

namespace bw::test {

class ScriptedRandom final : public platform::Random {
 public:
  explicit ScriptedRandom(std::deque<std::int32_t> values) : values_(std::move(values)) {}

  std::int32_t random_range(std::int32_t min, std::int32_t max) override {
    ranges.emplace_back(min, max);
    if (values_.empty()) throw std::logic_error("the script ran out of random values");
    const std::int32_t value = values_.front();
    values_.pop_front();
    if (value < min || value >= max) throw std::logic_error("scripted value outside the range");
    return value;
  }

  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;

 private:
  std::deque<std::int32_t> values_;
};

}  // namespace bw::test
