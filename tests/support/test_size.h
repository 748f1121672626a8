// The size of the test programs' sweeps, one scale in percent of the plain
// size, set by the build's COMBCALC_TEST_SIZE: small 10 (emulated builds),
// plain 100, large 1000 (the slow sweeps, and the oracle's wider ranges).
#pragma once

#ifndef COMBCALC_TEST_SCALE
#define COMBCALC_TEST_SCALE 100
#endif

namespace combcalc {

inline constexpr long kTestScale = COMBCALC_TEST_SCALE;
// A count meant for the plain size, at the build's scale.
constexpr long Scaled(long plainCount) {
  return plainCount * kTestScale / 100;
}
inline constexpr bool kLargeTests = kTestScale >= 1000;

}  // namespace combcalc
