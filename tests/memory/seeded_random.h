#pragma once
// A seeded random source for the memory tests and the learner simulation.

#include <cstdint>
#include <random>

#include "engine/run/random_range.h"
#include "platform/random.h"

namespace bw::test {

class SeededRandom final : public platform::Random {
 public:
  explicit SeededRandom(std::uint32_t seed) : generator_(seed) {}
  std::int32_t random_range(std::int32_t min, std::int32_t max) override {
    return engine::random_range(generator_, min, max);
  }
  std::mt19937& generator() { return generator_; }

 private:
  std::mt19937 generator_;
};

}  // namespace bw::test
