#include "engine/run_quotients.h"

#include "engine/testing/vector_division.h"

#if COMBCALC_X87_EXTENDED
#include <immintrin.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace combcalc {

namespace {

// A value is held as (hi + lo) * 2^scale, all three doubles: hi holds the
// top 53 bits of the 64-bit significand, lo the low 11 bits, so that
// 0 <= lo < 2^11 ulp, where ulp is the unit of the significand's last bit.
//
// One division q = (hi + lo) / j, rounded to 64 bits, in exact steps:
// - qh = hi * (1/j) in double is within 2 ulps of hi / j, so the residue
//   r = hi - qh * j is a multiple of qh's last unit with at most 13 bits
//   and one fused multiply-add gives it exactly; so does t = r + lo, a
//   multiple of the old ulp below 2^14 of them. Then q = qh + t / j exactly.
// - t / j is at most 4 of qh's last units. Unless qh lies within 16 of them
//   of a power of two (checked, and then done on the x87 unit), q and qh
//   share their binade, so the new ulp is qh's exponent times 2^-63, and qh
//   is a multiple of it (of 2^11 of it, in fact).
// - k = t / (j * ulp) is z / j for an integer z below 2^25; its nearest
//   integer is the rounding of q to 64 bits. fl(t / j) / ulp is within
//   2^-28 of it, and z / j lies at least 1/(2j) from any middle between two
//   integers, so rounding that approximation gives k. There are no ties: a
//   quotient of a 64-bit significand by j that needed a 65th bit would be
//   an odd integer of 65 bits times the odd part of j over a power of two,
//   more than the significand can hold.
// - The new hi is qh + floor(k / 2^11) * 2^11 ulp, the new lo the rest of
//   k times ulp: both exact.
// Every 32 steps the values below 2^-300 are rescaled by 2^600, so every
// double in these steps stays normal.
constexpr std::size_t kLanes = 4;
constexpr std::size_t kCapacity = (kLongestRun + 1 + kLanes - 1) / kLanes * kLanes;
constexpr int kRescaleEvery = 32;  // 32 divisions by at most 1754 shrink by < 2^345
constexpr double kRescaleBelow = 0x1p-300;
constexpr int kRescaleBits = 600;
constexpr double kRescaleFactor = 0x1p600;
constexpr std::uint64_t kLowBitsMask = (std::uint64_t{1} << 11) - 1;

struct SplitRow {
  alignas(32) std::array<double, kCapacity> hi;
  alignas(32) std::array<double, kCapacity> lo;
  alignas(32) std::array<int, kCapacity> scale;
};

// value = significand * 2^exponent, for a positive normal extended real.
struct ExtendedParts {
  std::uint64_t significand;
  int exponent;
};

ExtendedParts PartsOf(ExtendedReal value) {
  return {ExtendedSignificand(value), (ExtendedSignAndExponent(value) & 0x7FFF) - 16383 - 63};
}

void SplitInto(ExtendedReal value, double& hi, double& lo, int& scale) {
  const ExtendedParts parts = PartsOf(value);
  hi = static_cast<double>(parts.significand & ~kLowBitsMask);
  lo = static_cast<double>(parts.significand & kLowBitsMask);
  scale = parts.exponent;
}

ExtendedReal Join(double hi, double lo, int scale) {
  return std::ldexp(static_cast<ExtendedReal>(hi) + static_cast<ExtendedReal>(lo), scale);
}

// The rare quotient next to a power of two, on the x87 unit. The scale is
// left as it is: hi + lo lies far inside the double range.
void DivideOnX87(double hi, double lo, ExtendedReal divisor, double& newHi, double& newLo) {
  const ExtendedReal q = (static_cast<ExtendedReal>(hi) + static_cast<ExtendedReal>(lo)) / divisor;
  const ExtendedParts parts = PartsOf(q);
  newHi = std::ldexp(static_cast<double>(parts.significand & ~kLowBitsMask), parts.exponent);
  newLo = std::ldexp(static_cast<double>(parts.significand & kLowBitsMask), parts.exponent);
}

struct StepConstants {
  __m256d divisor;
  __m256d reciprocal;
};

__attribute__((target("avx2,fma"))) StepConstants ConstantsFor(std::size_t j) {
  const auto d = static_cast<double>(j);
  return {_mm256_set1_pd(d), _mm256_set1_pd(1.0 / d)};
}

struct FourQuotients {
  __m256d hi;
  __m256d lo;
  int nearPower;  // bit g: lane g must be done on the x87 unit instead
};

__attribute__((target("avx2,fma"))) inline FourQuotients DivideFour(__m256d h, __m256d l,
                                                                    const StepConstants& c) {
  constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  constexpr int kDown = _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC;
  const __m256i nearPowerMask = _mm256_set1_epi64x(0x000FFFFFFFFFFFE0LL);
  const __m256i sixteen = _mm256_set1_epi64x(16);
  const __m256d exponentMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FF0000000000000LL));
  const __m256i reciprocalOfPower = _mm256_set1_epi64x(0x7FE0000000000000LL);

  const __m256d qh = _mm256_mul_pd(h, c.reciprocal);
  const __m256d t = _mm256_add_pd(_mm256_fnmadd_pd(qh, c.divisor, h), l);

  // Within 16 units of a power of two: the mantissa bits plus 16 leave
  // nothing from bit 5 up (a carry out of the mantissa lands in the exponent).
  const __m256i nearPower = _mm256_cmpeq_epi64(
      _mm256_and_si256(_mm256_add_epi64(_mm256_castpd_si256(qh), sixteen), nearPowerMask),
      _mm256_setzero_si256());

  const __m256d power = _mm256_and_pd(qh, exponentMask);
  const __m256d ulp = _mm256_mul_pd(power, _mm256_set1_pd(0x1p-63));
  const __m256d perUlp =
      _mm256_castsi256_pd(_mm256_sub_epi64(reciprocalOfPower, _mm256_castpd_si256(ulp)));
  const __m256d approx = _mm256_mul_pd(_mm256_mul_pd(t, c.reciprocal), perUlp);
  const __m256d k = _mm256_round_pd(approx, kNearest);
  const __m256d unitOfHi = _mm256_mul_pd(power, _mm256_set1_pd(0x1p-52));
  const __m256d kHigh = _mm256_round_pd(_mm256_mul_pd(k, _mm256_set1_pd(0x1p-11)), kDown);
  return {_mm256_fmadd_pd(kHigh, unitOfHi, qh),
          _mm256_mul_pd(_mm256_fnmadd_pd(kHigh, _mm256_set1_pd(0x1p11), k), ulp),
          _mm256_movemask_pd(_mm256_castsi256_pd(nearPower))};
}

// Lanes `lanes` of the group at base, from their values before the step.
COMBCALC_NOINLINE void RedoOnX87(SplitRow& row, std::size_t base, int lanes, const double* oldHi,
                                 const double* oldLo, std::size_t j) {
  for (std::size_t lane = 0; lane < kLanes; ++lane) {
    if ((lanes >> lane & 1) == 0) continue;
    DivideOnX87(oldHi[lane], oldLo[lane], static_cast<ExtendedReal>(j), row.hi[base + lane],
                row.lo[base + lane]);
  }
}

// A group that straddles `first` or `to`: lanes outside are left alone.
__attribute__((target("avx2,fma"))) void DividePartialGroup(SplitRow& row, std::size_t base,
                                                            std::size_t j, const StepConstants& c,
                                                            std::size_t first, std::size_t to) {
  const __m256d h = _mm256_load_pd(&row.hi[base]);
  const __m256d l = _mm256_load_pd(&row.lo[base]);
  const FourQuotients q = DivideFour(h, l, c);
  const __m256d index =
      _mm256_add_pd(_mm256_set1_pd(static_cast<double>(base)), _mm256_setr_pd(0, 1, 2, 3));
  const __m256d active =
      _mm256_and_pd(_mm256_cmp_pd(index, _mm256_set1_pd(static_cast<double>(first)), _CMP_GE_OQ),
                    _mm256_cmp_pd(index, _mm256_set1_pd(static_cast<double>(to)), _CMP_LT_OQ));
  _mm256_store_pd(&row.hi[base], _mm256_blendv_pd(h, q.hi, active));
  _mm256_store_pd(&row.lo[base], _mm256_blendv_pd(l, q.lo, active));
  const int nearPower = q.nearPower & _mm256_movemask_pd(active);
  if (nearPower != 0) {
    alignas(32) double oldHi[kLanes];
    alignas(32) double oldLo[kLanes];
    _mm256_store_pd(oldHi, h);
    _mm256_store_pd(oldLo, l);
    RedoOnX87(row, base, nearPower, oldHi, oldLo, j);
  }
}

// Divides lanes [first, to) of the row by j.
__attribute__((target("avx2,fma"))) void DivideLanesBy(SplitRow& row, std::size_t j,
                                                       std::size_t first, std::size_t to) {
  const StepConstants c = ConstantsFor(j);
  std::size_t base = first / kLanes * kLanes;
  if (base < first) {
    DividePartialGroup(row, base, j, c, first, to);
    base += kLanes;
  }
  for (; base + kLanes <= to; base += kLanes) {
    const __m256d h = _mm256_load_pd(&row.hi[base]);
    const __m256d l = _mm256_load_pd(&row.lo[base]);
    const FourQuotients q = DivideFour(h, l, c);
    _mm256_store_pd(&row.hi[base], q.hi);
    _mm256_store_pd(&row.lo[base], q.lo);
    if (q.nearPower != 0) [[unlikely]] {
      alignas(32) double oldHi[kLanes];
      alignas(32) double oldLo[kLanes];
      _mm256_store_pd(oldHi, h);
      _mm256_store_pd(oldLo, l);
      RedoOnX87(row, base, q.nearPower, oldHi, oldLo, j);
    }
  }
  if (base < to) DividePartialGroup(row, base, j, c, first, to);
}

void Rescale(SplitRow& row, std::size_t first, std::size_t to) {
  for (std::size_t i = first; i < to; ++i) {
    const bool small = row.hi[i] < kRescaleBelow;
    row.hi[i] *= small ? kRescaleFactor : 1.0;
    row.lo[i] *= small ? kRescaleFactor : 1.0;
    row.scale[i] -= small ? kRescaleBits : 0;
  }
}

// Its own function with its own target: 32-bit x86 has no SSE in its
// baseline, and the register may only be read once the check has found it.
__attribute__((target("sse"))) unsigned VectorControlWord() {
  return _mm_getcsr();
}

// The double steps rely on the vector unit's default rounding to nearest;
// its flush-to-zero modes do not matter, since every value stays normal.
bool VectorUnitAvailable() {
  constexpr unsigned kRoundingControl = 3U << 13;
  return VectorUnitHasAvx2AndFma() && (VectorControlWord() & kRoundingControl) == 0;
}

// Every quotient stays normal when the value is at least i! * 2^-16000:
// the smallest normal extended real is 2^-16382 and i! <= 1754! < 2^16370
// leaves room. Zeros, negative values, infinities and NaNs fail too.
bool RunStaysNormal(ExtendedReal value, ExtendedReal runProduct) {
  return value >= runProduct * 0x1p-16000L && std::isfinite(value);
}

void SplitRowInto(SplitRow& row, const ExtendedReal* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) SplitInto(values[i], row.hi[i], row.lo[i], row.scale[i]);
  // The lanes after the last value are divided along and never read.
  for (std::size_t i = count; i < (count + kLanes - 1) / kLanes * kLanes; ++i) {
    row.hi[i] = 1.0;
    row.lo[i] = 0.0;
    row.scale[i] = 0;
  }
}

void JoinRowInto(ExtendedReal* values, const SplitRow& row, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) values[i] = Join(row.hi[i], row.lo[i], row.scale[i]);
}

}  // namespace

bool DivideEachOnVectorUnit(ExtendedReal* values, std::size_t count, InputInteger j) {
  if (!VectorUnitAvailable() || count > kCapacity || j < 2 ||
      j > static_cast<InputInteger>(kLongestRun)) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!RunStaysNormal(values[i], static_cast<ExtendedReal>(j))) return false;
  }
  SplitRow row;
  SplitRowInto(row, values, count);
  DivideLanesBy(row, static_cast<std::size_t>(j), 0, count);
  JoinRowInto(values, row, count);
  return true;
}

bool DivideByOwnRunsOnVectorUnit(ExtendedReal* values, std::size_t count) {
  if (!VectorUnitAvailable() || count > kCapacity || count > kLongestRun + 1) return false;
  ExtendedReal runProduct = 1.0L;
  for (std::size_t i = 0; i < count; ++i) {
    if (i >= 2) runProduct *= static_cast<ExtendedReal>(i);
    if (!RunStaysNormal(values[i], runProduct)) return false;
  }
  SplitRow row;
  SplitRowInto(row, values, count);
  // Step j divides every value i >= j, so value i sees 2, 3, ..., i in order.
  for (std::size_t j = 2; j < count; ++j) {
    if (j % kRescaleEvery == 2) Rescale(row, j, count);
    DivideLanesBy(row, j, j, count);
  }
  JoinRowInto(values, row, count);
  return true;
}

}  // namespace combcalc

#endif  // COMBCALC_X87_EXTENDED
