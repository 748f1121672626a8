#include "engine/row_division.h"

#include "engine/platform.h"
#include "engine/run_quotients.h"

namespace combcalc {

#if COMBCALC_X87_EXTENDED

namespace {

// Values divided side by side: seven of the x87 unit's eight registers, the
// eighth holds the divisor. Kept in registers, the independent divisions
// follow each other through the divider without a load and store of the
// 10-byte values around each one.
constexpr std::size_t kRegisterBlock = 7;

// values[g] divided by the run 2..(first + g), for g = 0 .. G-1: the run
// 2..first is common to all of them, the tails first+1 .. first+g follow.
template <std::size_t G>
inline void DivideBlockByOwnRuns(ExtendedReal* values, std::size_t first) {
  ExtendedReal v[G];
#pragma GCC unroll 8
  for (std::size_t g = 0; g < G; ++g) v[g] = values[g];
  for (std::size_t j = 2; j <= first; ++j) {
    const auto divisor = static_cast<ExtendedReal>(j);
#pragma GCC unroll 8
    for (std::size_t g = 0; g < G; ++g) v[g] = v[g] / divisor;
  }
#pragma GCC unroll 8
  for (std::size_t g = 1; g < G; ++g) {
    if (first + g < 2) continue;
    const auto divisor = static_cast<ExtendedReal>(first + g);
#pragma GCC unroll 8
    for (std::size_t h = g; h < G; ++h) v[h] = v[h] / divisor;
  }
#pragma GCC unroll 8
  for (std::size_t g = 0; g < G; ++g) values[g] = v[g];
}

// Below this the x87 unit's blocks are as fast as the vector unit.
constexpr std::size_t kShortestRowForVectorUnit = 32;

}  // namespace

void DivideRowByOwnRuns(ExtendedReal* values, std::size_t count) {
  if (count >= kShortestRowForVectorUnit && DivideByOwnRunsOnVectorUnit(values, count)) return;
  std::size_t i = 0;
  for (; i + kRegisterBlock <= count; i += kRegisterBlock) {
    DivideBlockByOwnRuns<kRegisterBlock>(&values[i], i);
  }
  for (; i < count; ++i) DivideBlockByOwnRuns<1>(&values[i], i);
}

#else

void DivideRowByOwnRuns(ExtendedReal* values, std::size_t count) {
  DivideByOwnRuns(values, count);
}

#endif

}  // namespace combcalc
