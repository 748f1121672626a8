// Fixed-seed random numbers for the oracle sweeps. The mapping from the
// generator's words to ranges is written out here, so the sample is the same
// with every standard library.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>

#include "tests/support/test_size.h"

namespace combcalc::oracle {

class Sample {
 public:
  explicit Sample(std::uint64_t seed) : engine_(seed) {}

  std::uint64_t Bits() { return engine_(); }
  // Uniform enough in [low, high] for test sampling (the modulo bias of a
  // 64-bit word over a 32-bit range is negligible).
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(span == 0 ? engine_() : engine_() % span);
  }
  std::int32_t Int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(engine_())); }
  bool Chance(unsigned percent) { return engine_() % 100 < percent; }
  template <typename T>
  T OneOf(std::initializer_list<T> choices) {
    return *(choices.begin() + Between(0, static_cast<std::int64_t>(choices.size()) - 1));
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace combcalc::oracle
