#include "exact/partition_counts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <stdexcept>
#include <vector>

#ifdef COMBCALC_EXACT_THREADS
#include <thread>
#endif

#include "exact/big_integer.h"

namespace combcalc::exact_detail {

namespace {

__extension__ using Wide = unsigned __int128;

// Primes just below 2^62: two residues add without overflowing 64 bits.
constexpr auto kPrimes = std::to_array<std::uint64_t>(
    {0x3fffffffffffffc7ULL, 0x3fffffffffffffa9ULL, 0x3fffffffffffff8bULL, 0x3fffffffffffff71ULL,
     0x3fffffffffffff67ULL, 0x3fffffffffffff59ULL, 0x3fffffffffffff55ULL, 0x3fffffffffffff3dULL,
     0x3fffffffffffff35ULL, 0x3ffffffffffffeefULL, 0x3ffffffffffffee1ULL, 0x3ffffffffffffec3ULL,
     0x3ffffffffffffe45ULL, 0x3ffffffffffffe1dULL, 0x3ffffffffffffe11ULL, 0x3ffffffffffffdc1ULL,
     0x3ffffffffffffdbbULL, 0x3ffffffffffffda5ULL, 0x3ffffffffffffd87ULL, 0x3ffffffffffffd69ULL,
     0x3ffffffffffffd03ULL, 0x3ffffffffffffcfbULL, 0x3ffffffffffffcf7ULL, 0x3ffffffffffffce9ULL,
     0x3ffffffffffffcd3ULL, 0x3ffffffffffffcc1ULL, 0x3ffffffffffffc65ULL, 0x3ffffffffffffc2bULL,
     0x3ffffffffffffc1fULL, 0x3ffffffffffffc17ULL, 0x3ffffffffffffc11ULL, 0x3ffffffffffffc07ULL,
     0x3ffffffffffffb53ULL, 0x3ffffffffffffb27ULL, 0x3ffffffffffffaf3ULL, 0x3ffffffffffffab7ULL,
     0x3ffffffffffffa67ULL, 0x3ffffffffffffa15ULL, 0x3ffffffffffff9efULL, 0x3ffffffffffff9d9ULL});
constexpr int kPrimeBits = 61;  // each prime exceeds 2^61

std::uint64_t AddMod(std::uint64_t a, std::uint64_t b, std::uint64_t q) {
  const std::uint64_t s = a + b;
  return s >= q ? s - q : s;
}
std::uint64_t SubMod(std::uint64_t a, std::uint64_t b, std::uint64_t q) {
  return a >= b ? a - b : a + (q - b);
}
std::uint64_t MulMod(std::uint64_t a, std::uint64_t b, std::uint64_t q) {
  return static_cast<std::uint64_t>(static_cast<Wide>(a) * b % q);
}
std::uint64_t PowMod(std::uint64_t a, std::uint64_t e, std::uint64_t q) {
  std::uint64_t r = 1;
  for (; e != 0; e >>= 1, a = MulMod(a, a, q)) {
    if ((e & 1) != 0) r = MulMod(r, a, q);
  }
  return r;
}

// An upper bound on the bits of the count: p(n) < exp(pi sqrt(2n/3)), and
// a partition into at most k parts is one of the C(n+k-1, k-1) compositions
// into k parts that may be empty, ordered by size.
int CountBitsBound(std::int64_t n, std::int64_t k) {
  const double partitions =
      std::numbers::pi * std::sqrt(2.0 * static_cast<double>(n) / 3.0) * std::numbers::log2e;
  double compositions = 0;
  for (std::int64_t i = 1; i < k && compositions < partitions; ++i) {
    compositions += std::log2(static_cast<double>(n + i) / static_cast<double>(i));
  }
  return static_cast<int>(std::min(partitions, compositions)) + 4;
}

// The count modulo q. With R(x) = prod_{i>k} (1 - x^i), the generating
// function of the count is P(x) R(x), P that of p. R is unfolded from the
// inside: with e_j = jk + j(j+1)/2,
//   R = sum_j (-1)^j x^(e_j) / ((1-x)...(1-x^j)),
// and V_j = (-1)^j + x^(k+j+1) V_(j+1) / (1 - x^(j+1)) gives V_0 = R, each
// step over the coefficients from e_j to n only, so that about sqrt(2n)
// steps of at most n additions suffice for every k.
std::uint64_t CountModulo(std::int64_t n, std::int64_t k, std::uint64_t q) {
  const auto size = static_cast<std::size_t>(n) + 1;
  std::vector<std::uint64_t> p(size, 0);
  p[0] = 1;
  for (std::size_t m = 1; m < size; ++m) {
    std::uint64_t plus = 0;
    std::uint64_t minus = 0;
    for (std::size_t j = 1;; ++j) {
      const std::size_t g1 = j * (3 * j - 1) / 2;
      if (g1 > m) break;
      std::uint64_t& sum = (j % 2 == 1) ? plus : minus;
      sum = AddMod(sum, p[m - g1], q);
      const std::size_t g2 = g1 + j;
      if (g2 <= m) sum = AddMod(sum, p[m - g2], q);
    }
    p[m] = SubMod(plus, minus, q);
  }
  if (k >= n) return p[size - 1];

  const auto e = [k](std::int64_t j) { return j * k + j * (j + 1) / 2; };
  std::int64_t top = 0;
  while (e(top + 1) <= n) ++top;
  std::vector<std::uint64_t> v(size, 0);
  const auto sign = [q](std::int64_t j) { return j % 2 == 0 ? std::uint64_t{1} : q - 1; };
  v[static_cast<std::size_t>(e(top))] = sign(top);
  for (std::int64_t j = top - 1; j >= 0; --j) {
    const auto from = static_cast<std::size_t>(e(j + 1));
    const auto stride = static_cast<std::size_t>(j + 1);
    for (std::size_t m = from + stride; m < size; ++m) v[m] = AddMod(v[m], v[m - stride], q);
    v[static_cast<std::size_t>(e(j))] = sign(j);
  }
  std::uint64_t count = 0;
  for (std::size_t m = 0; m < size; ++m) {
    if (v[m] != 0) count = AddMod(count, MulMod(v[m], p[size - 1 - m], q), q);
  }
  return count;
}

}  // namespace

void PartitionsAtMostCount(mpz_ptr out, std::int64_t n, std::int64_t k, unsigned threads) {
  const auto primes = static_cast<std::size_t>(CountBitsBound(n, k) / kPrimeBits + 1);
  if (primes > kPrimes.size()) throw std::logic_error("partition count beyond the primes");
  std::vector<std::uint64_t> residues(primes);
#ifdef COMBCALC_EXACT_THREADS
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min<unsigned>(threads, static_cast<unsigned>(primes));
  if (threads > 1) {
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        for (std::size_t i = t; i < primes; i += threads)
          residues[i] = CountModulo(n, k, kPrimes[i]);
      });
    }
    for (auto& w : workers) w.join();
  } else
#endif
  {
    (void)threads;
    for (std::size_t i = 0; i < primes; ++i) residues[i] = CountModulo(n, k, kPrimes[i]);
  }

  // Garner's mixed radix: count = d_0 + q_0 (d_1 + q_1 (d_2 + ...)).
  std::vector<std::uint64_t> digits(primes);
  for (std::size_t i = 0; i < primes; ++i) {
    const std::uint64_t q = kPrimes[i];
    std::uint64_t value = 0;
    std::uint64_t radix = 1;
    for (std::size_t j = 0; j < i; ++j) {
      value = AddMod(value, MulMod(digits[j] % q, radix, q), q);
      radix = MulMod(radix, kPrimes[j] % q, q);
    }
    digits[i] = MulMod(SubMod(residues[i], value, q), PowMod(radix, q - 2, q), q);
  }
  Big factor;
  Big digit;
  mpz_set_ui(out, 0);
  for (std::size_t i = primes; i-- > 0;) {
    SetU64(factor.get(), kPrimes[i]);
    mpz_mul(out, out, factor.get());
    SetU64(digit.get(), digits[i]);
    mpz_add(out, out, digit.get());
  }
}

}  // namespace combcalc::exact_detail
