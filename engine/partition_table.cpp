#include "engine/partition_table.h"

#include <bit>
#include <vector>

#include "engine/platform.h"
#include "engine/testing/partition_lanes.h"

#if COMBCALC_PARTITION_AVX2
#include <immintrin.h>
#endif

namespace combcalc::partition_table {

namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// Written without branches: the same steps for every pair of operands, as
// the AVX2 lanes take them.
inline WideInteger RoundedSum(WideInteger a, WideInteger b) {
  const bool bLarger = b.exponent > a.exponent;
  const std::uint64_t big = bLarger ? b.significand : a.significand;
  const std::uint64_t small = bLarger ? a.significand : b.significand;
  const std::uint64_t exponent = bLarger ? b.exponent : a.exponent;
  const std::uint64_t shift = exponent - (bLarger ? a.exponent : b.exponent);
  // small in units of big's last place: the part that lines up, and the bits
  // that fall below it as a binary fraction (top bit = one half).
  const std::uint64_t aligned = shift < 64 ? small >> (shift & 63) : 0;
  // Nothing falls below at a shift of 0 (shift - 1 wraps); from 65 places on
  // small is less than half a last place and cannot round, so 0 serves.
  const std::uint64_t below = shift - 1 < 64 ? small << ((64 - shift) & 63) : 0;
  const std::uint64_t high = big + aligned;
  const bool carry = high < big;
  const std::uint64_t odd = high & 1;

  // No carry: round up when below > 1/2, or = 1/2 and high is odd; rounding
  // up all ones carries out to the next power of two.
  const std::uint64_t up = (below > kTopBit ? 1 : 0) | (below == kTopBit ? odd : 0);
  const std::uint64_t kept = high + up;
  const std::uint64_t carriedOut = kept < up ? 1 : 0;

  // Carry: 65 bits, the lowest bit of high becomes the rounding bit.
  std::uint64_t halved = (high >> 1) | kTopBit;
  halved += odd & ((below != 0 ? 1 : 0) | (halved & 1));

  return {carry ? halved : kept | (carriedOut << 63), exponent + (carry ? 1 : carriedOut)};
}

// Entries of one or two arrays, from some first entry on.
struct Columns {
  std::uint64_t* significands;
  std::uint64_t* exponents;

  WideInteger Get(std::size_t i) const { return {significands[i], exponents[i]}; }
  void Set(std::size_t i, WideInteger value) const {
    significands[i] = value.significand;
    exponents[i] = value.exponent;
  }
};

// The row in two arrays, so that four neighbouring entries load as one
// vector of significands and one of exponents.
struct Row {
  std::vector<std::uint64_t> significands;
  std::vector<std::uint64_t> exponents;

  Columns From(InputInteger x) { return {significands.data() + x, exponents.data() + x}; }
};

void AddEachScalar(Columns target, Columns source, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < count; ++i)
    target.Set(i, RoundedSum(target.Get(i), source.Get(i)));
}

// A source entry at least 65 exponents below its target is less than half
// the target's last place (below 2^(e+64) <= 2^(e'-1)): the sum rounds back
// to the target, which stays as it is. About three quarters of the table's
// additions are of this kind, most of them in a long run at the start of
// each level, where x - j is small.
constexpr std::uint64_t kUnchangedBelow = 65;

// Whether none of the entries from, ..., from + n - 1 changes its target.
// Exponents stay far below 2^62, so the difference is negative exactly when
// an entry may change.
bool NoneChanges(Columns target, Columns source, std::size_t from, std::size_t n) {
  std::uint64_t mayChange = 0;
  for (std::size_t i = from; i < from + n; ++i)
    mayChange |= target.exponents[i] - source.exponents[i] - kUnchangedBelow;
  return mayChange >> 63 == 0;
}

// Entries passed at a time in the run of unchanged ones.
constexpr std::size_t kGroup = 32;
// Entries passed on two exponents each in a level of the table.
constexpr std::size_t kRisingBlock = 64;

// The first i from 0 on whose sum may change target[i]. A group is passed
// only when every one of its entries stays as it is; then the test of a
// later entry of the group has read the values that the additions in order
// leave, even where its source lies in the same group.
//
// rising: target and source entries never fall with i, and the source lies
// at least kRisingBlock entries behind the target. Then a block of entries
// stays as it is when its first target is 65 exponents above its last
// source, which holds for nearly the whole run. Every level of the table
// rises with x: rounding to nearest never falls as the exact sum rises, and
// entry x of level j is the rounded sum of entry x of level j - 1 and entry
// x - j of level j, both rising with x (entry j adds 1, as entry j + 1 does).
std::size_t FirstChanging(Columns target, Columns source, std::size_t count, bool rising) {
  std::size_t i = 0;
  if (rising) {
    for (; i + kRisingBlock <= count; i += kRisingBlock) {
      const bool blockUnchanged =
          target.exponents[i] >= source.exponents[i + kRisingBlock - 1] + kUnchangedBelow;
      if (!blockUnchanged && !NoneChanges(target, source, i, kRisingBlock)) break;
    }
  }
  while (i + kGroup <= count && NoneChanges(target, source, i, kGroup)) i += kGroup;
  while (i < count && NoneChanges(target, source, i, 1)) ++i;
  return i;
}

// RoundedSum for target[i] += source[i], i = 0, 1, ... in order, in portable
// integer code; rising as for FirstChanging. Nearly every sum that changes
// its target has the target's exponent 1 to 63 above the source's and keeps
// it; that case takes a short path of its own, every other one (equal
// exponents, a larger source, a carry into a new exponent) RoundedSum. The
// cases come in long runs, so the branch between them is well predicted.
void AddEachPortable(Columns target, Columns source, std::size_t count, bool rising) {
  for (std::size_t i = FirstChanging(target, source, count, rising); i < count; ++i) {
    const std::uint64_t big = target.significands[i];
    const std::uint64_t small = source.significands[i];
    const std::uint64_t shift = target.exponents[i] - source.exponents[i];
    if (shift - 1 < 63) [[likely]] {
      // The target's exponent is at least 1, so big has its top bit set.
      const std::uint64_t high = big + (small >> shift);
      const std::uint64_t below = small << ((0 - shift) & 63);
      // Round up when below > 1/2, or = 1/2 and high is odd: adding
      // 1/2 - 2^-64 + odd to below carries out exactly then.
      const std::uint64_t up = std::uint64_t{below + (kTopBit - 1 + (high & 1)) < below};
      const std::uint64_t sum = high + up;
      // Below big only when the addition or the rounding carried out: the
      // exponent rises.
      if (sum >= big) [[likely]] {
        target.significands[i] = sum;
        continue;
      }
    }
    target.Set(i, RoundedSum(target.Get(i), source.Get(i)));
  }
}

#if COMBCALC_PARTITION_AVX2
// RoundedSum for target[i] += source[i], i = 0, 1, ... in order, four entries at a
// time; returns how many entries it did (count rounded down to a multiple of
// four). The source may be the target a few entries back, as long as it is
// at least four back: each group reads only entries that earlier groups
// have written. The variable shifts give 0 for counts of 64 or more, and a
// negative count reads as a huge one, which covers the shifts of 0 and of
// more than 64 places without a branch.
__attribute__((target("avx2"))) std::size_t AddEachAvx2(Columns target, Columns source,
                                                        std::size_t count) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i one = _mm256_set1_epi64x(1);
  const __m256i sixtyFour = _mm256_set1_epi64x(64);
  const __m256i top = _mm256_set1_epi64x(static_cast<long long>(kTopBit));
  const auto vectorAt = [](std::uint64_t* column, std::size_t i) {
    return reinterpret_cast<__m256i*>(column + i);
  };
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m256i aSignificands = _mm256_loadu_si256(vectorAt(target.significands, i));
    const __m256i aExponents = _mm256_loadu_si256(vectorAt(target.exponents, i));
    const __m256i bSignificands = _mm256_loadu_si256(vectorAt(source.significands, i));
    const __m256i bExponents = _mm256_loadu_si256(vectorAt(source.exponents, i));

    const __m256i bLarger = _mm256_cmpgt_epi64(bExponents, aExponents);
    const __m256i big = _mm256_blendv_epi8(aSignificands, bSignificands, bLarger);
    const __m256i small = _mm256_blendv_epi8(bSignificands, aSignificands, bLarger);
    const __m256i exponent = _mm256_blendv_epi8(aExponents, bExponents, bLarger);
    const __m256i shift =
        _mm256_sub_epi64(exponent, _mm256_blendv_epi8(bExponents, aExponents, bLarger));

    const __m256i aligned = _mm256_srlv_epi64(small, shift);
    const __m256i below = _mm256_sllv_epi64(small, _mm256_sub_epi64(sixtyFour, shift));
    const __m256i high = _mm256_add_epi64(big, aligned);
    const __m256i carry =
        _mm256_cmpgt_epi64(_mm256_xor_si256(big, top), _mm256_xor_si256(high, top));
    const __m256i odd = _mm256_sub_epi64(zero, _mm256_and_si256(high, one));

    // No carry: round up when below > 1/2, or = 1/2 and high is odd.
    const __m256i up = _mm256_cmpgt_epi64(_mm256_xor_si256(below, top), odd);
    __m256i kept = _mm256_sub_epi64(high, up);
    const __m256i carriedOut = _mm256_and_si256(up, _mm256_cmpeq_epi64(kept, zero));
    kept = _mm256_or_si256(kept, _mm256_and_si256(carriedOut, top));

    // Carry: 65 bits, the lowest bit of high becomes the rounding bit.
    __m256i halved = _mm256_or_si256(_mm256_srli_epi64(high, 1), top);
    const __m256i stickyOrOdd = _mm256_or_si256(below, _mm256_and_si256(halved, one));
    const __m256i halvedUp = _mm256_andnot_si256(_mm256_cmpeq_epi64(stickyOrOdd, zero), odd);
    halved = _mm256_sub_epi64(halved, halvedUp);

    _mm256_storeu_si256(vectorAt(target.significands, i), _mm256_blendv_epi8(kept, halved, carry));
    _mm256_storeu_si256(vectorAt(target.exponents, i),
                        _mm256_sub_epi64(exponent, _mm256_or_si256(carry, carriedOut)));
  }
  return i;
}

#endif

void AddEach(Columns target, Columns source, std::size_t count, Lanes lanes, bool rising) {
  switch (lanes) {
    case Lanes::kScalar:
      AddEachScalar(target, source, 0, count);
      return;
    case Lanes::kAvx2:
#if COMBCALC_PARTITION_AVX2
      if (Avx2Available()) {
        AddEachScalar(target, source, AddEachAvx2(target, source, count), count);
        return;
      }
#endif
      [[fallthrough]];
    case Lanes::kPortable:
      AddEachPortable(target, source, count, rising);
      return;
  }
}

// Fills the row level by level: at level j entry x holds
// PartitionsAtMost(x, min(x, j)). Raising j adds PartitionsExactly(x, j) to
// each entry, which is exactly the next term of the defining running sum, so
// every entry sees the same additions in the same order as the recursion
// makes. PartitionsExactly(x, j) is 1 for x = j and PartitionsAtMost(x - j, j)
// for x > j, already at level j since x rises; entries below j keep their
// value, the further terms being zeros.
Row FillRow(InputInteger m, InputInteger parts, Lanes lanes) {
  const auto size = static_cast<std::size_t>(m) + 1;
  Row row{std::vector<std::uint64_t>(size, 1), std::vector<std::uint64_t>(size, 0)};
  const InputInteger topLevel = parts < m ? parts : m;
  for (InputInteger j = 2; j <= topLevel; ++j) {
    const Columns entries = row.From(0);
    entries.Set(j, RoundedSum(entries.Get(j), WideInteger{1, 0}));
    // Entry x adds entry x - j: four neighbours are independent from j = 4
    // on, and a block of kRisingBlock from j = kRisingBlock on.
    AddEach(row.From(j + 1), row.From(1), static_cast<std::size_t>(m - j),
            lanes == Lanes::kAvx2 && j < 4 ? Lanes::kScalar : lanes,
            static_cast<std::size_t>(j) >= kRisingBlock);
  }
  return row;
}

}  // namespace

WideInteger ToWide(ExtendedReal integer) {
  const std::uint64_t significand = ExtendedSignificand(integer);
  const std::uint16_t exponent = ExtendedSignAndExponent(integer);
  if (exponent < 16383 + 64) return {significand >> ((16383 + 63 - exponent) & 63), 0};
  return {significand, static_cast<std::uint64_t>(exponent - (16383 + 63))};
}

ExtendedReal ToExtended(WideInteger value) {
  if (value.significand == 0) return ExtendedFromBits(0, 0);
  const int leadingZeros = std::countl_zero(value.significand);
  const std::uint64_t significand = value.significand << leadingZeros;
  const auto exponent =
      static_cast<std::uint16_t>(16383 + 63 - leadingZeros + static_cast<int>(value.exponent));
  return ExtendedFromBits(exponent, significand);
}

std::vector<WideInteger> AddEach(std::vector<WideInteger> a, const std::vector<WideInteger>& b,
                                 Lanes lanes) {
  std::vector<std::uint64_t> significands[2];
  std::vector<std::uint64_t> exponents[2];
  for (int side = 0; side < 2; ++side) {
    for (const WideInteger& value : side == 0 ? a : b) {
      significands[side].push_back(value.significand);
      exponents[side].push_back(value.exponent);
    }
  }
  AddEach(Columns{significands[0].data(), exponents[0].data()},
          Columns{significands[1].data(), exponents[1].data()}, a.size(), lanes, false);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = {significands[0][i], exponents[0][i]};
  return a;
}

bool Avx2Available() {
#if COMBCALC_PARTITION_AVX2
  return VectorUnitHasAvx2AndFma();
#else
  return false;
#endif
}

std::vector<ExtendedReal> AtMostRow(InputInteger m, InputInteger parts, Lanes lanes) {
  Row row = FillRow(m, parts, lanes);
  std::vector<ExtendedReal> values(row.significands.size());
  for (InputInteger x = 1; x <= m; ++x) values[x] = ToExtended(row.From(0).Get(x));
  return values;
}

ExtendedReal AtMost(InputInteger m, InputInteger parts) {
  // The portable loop passes the unchanged entries without adding them and
  // takes the full table in about half the AVX2 loop's time (0.21 s against
  // 0.41-0.47 s for m = 28999 on an AMD EPYC, bench/partitions_bench), so
  // it serves every processor; the AVX2 loop stays as a second form held to
  // the same bits.
  return ToExtended(FillRow(m, parts, Lanes::kPortable).From(0).Get(m));
}

}  // namespace combcalc::partition_table
