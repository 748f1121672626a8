#include "exact/power_counts.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "exact/big_integer.h"
#include "exact/log_bounds.h"

namespace combcalc::exact_detail {

namespace {

using Word = unsigned long;

// Below this many factors GMP's own binomial beats a tree and a division.
constexpr std::uint64_t kTreeFromK = 2048;
// Up to this n a sieve of the primes to n is quicker than the product of
// the k factors (bench/exact_bench).
constexpr std::uint64_t kPrimesUpToN = std::uint64_t{1} << 24;

void ProductOf(mpz_ptr out, const std::vector<Word>& words, std::size_t from, std::size_t to) {
  if (to - from <= 8) {
    mpz_set_ui(out, words[from]);
    for (std::size_t i = from + 1; i < to; ++i) mpz_mul_ui(out, out, words[i]);
    return;
  }
  const std::size_t middle = from + (to - from) / 2;
  Big right;
  ProductOf(out, words, from, middle);
  ProductOf(right.get(), words, middle, to);
  mpz_mul(out, out, right.get());
}

// low (low+1) ... high, for 1 <= low <= high < 2^32: the factors packed
// into machine words first, so that the tree's leaves are full words and
// its products multiply numbers of like size.
void RangeProduct(mpz_ptr out, std::uint64_t low, std::uint64_t high) {
  std::vector<Word> words;
  Word word = 1;
  for (std::uint64_t j = low; j <= high; ++j) {
    const auto factor = static_cast<Word>(j);
    if (word > std::numeric_limits<Word>::max() / factor) {
      words.push_back(word);
      word = 1;
    }
    word *= factor;
  }
  words.push_back(word);
  ProductOf(out, words, 0, words.size());
}

std::uint64_t Power10(std::uint64_t zeros) {
  std::uint64_t power = 1;
  for (std::uint64_t i = 0; i < zeros; ++i) power *= 10;
  return power;
}

// A power of ten's log is whole, where no range decides.
std::optional<std::uint64_t> PowerDigits(Count base, Count exponent) {
  if (base == 0) return 1;
  std::uint64_t zeros = 0;
  for (Count rest = base; rest % 10 == 0; rest /= 10) ++zeros;
  if (base == Power10(zeros)) return zeros * exponent + 1;
  return DigitsOf(LgOf(base) * exponent);
}

LgRange LgBinomial(Count n, Count k) {
  return LgFactorial(n) - LgFactorial(k) - LgFactorial(n - k);
}

// Each factor into the last word while the word holds it.
class WordPacker {
 public:
  void Multiply(Word factor) {
    if (word_ > std::numeric_limits<Word>::max() / factor) {
      words_.push_back(word_);
      word_ = 1;
    }
    word_ *= factor;
  }
  void ProductInto(mpz_ptr out) {
    words_.push_back(word_);
    word_ = 1;
    ProductOf(out, words_, 0, words_.size());
  }

 private:
  std::vector<Word> words_;
  Word word_ = 1;
};

// C(n, k) as the product of its prime powers, for 2k <= n < 2^32: the
// exponent of p is the number of carries when k and n - k are added in
// base p (Kummer), at most one for p above sqrt(n).
void BinomialByPrimes(mpz_ptr out, Count n, Count k) {
  std::vector<bool> oddComposite(n / 2 + 1, false);  // 2i + 1
  for (Count p = 3; p * p <= n; p += 2) {
    if (oddComposite[p / 2]) continue;
    for (Count m = p * p; m <= n; m += 2 * p) oddComposite[m / 2] = true;
  }
  WordPacker product;
  const auto multiplyPower = [&](Count p) {
    for (Count power = p;; power *= p) {
      if (n / power - k / power - (n - k) / power != 0) product.Multiply(static_cast<Word>(p));
      if (power > n / p) break;
    }
  };
  multiplyPower(2);
  for (Count p = 3; p <= n; p += 2) {
    if (!oddComposite[p / 2]) multiplyPower(p);
  }
  product.ProductInto(out);
}

}  // namespace

void FallingFactorial(mpz_ptr out, Count n, Count k) {
  if (k > n) {
    mpz_set_ui(out, 0);
  } else if (k == 0) {
    mpz_set_ui(out, 1);
  } else if (n - k <= 1) {
    mpz_fac_ui(out, static_cast<Word>(n));
  } else if (k > n / 16) {
    // GMP's binomial factors through the primes at this ratio, and its
    // factorial by the prime swing: both beat the tree of k factors.
    Big factorial;
    mpz_bin_uiui(out, static_cast<Word>(n), static_cast<Word>(k));
    mpz_fac_ui(factorial.get(), static_cast<Word>(k));
    mpz_mul(out, out, factorial.get());
  } else {
    RangeProduct(out, n - k + 1, n);
  }
}

void BinomialCoefficient(mpz_ptr out, Count n, Count k) {
  if (k > n) {
    mpz_set_ui(out, 0);
    return;
  }
  k = std::min(k, n - k);
  // Above n/16 GMP factors the binomial through the primes up to n, far
  // faster than any product; below it, it divides step by step, and the
  // same factoring of our own or a tree of the factors does better.
  if (k < kTreeFromK || k > n / 16) {
    mpz_bin_uiui(out, static_cast<Word>(n), static_cast<Word>(k));
    return;
  }
  if (n <= kPrimesUpToN) {
    BinomialByPrimes(out, n, k);
    return;
  }
  Big factorial;
  RangeProduct(out, n - k + 1, n);
  mpz_fac_ui(factorial.get(), static_cast<Word>(k));
  mpz_divexact(out, out, factorial.get());
}

void IntPowerCount(mpz_ptr out, Count n, Count k) {
  mpz_ui_pow_ui(out, static_cast<unsigned long>(n), static_cast<unsigned long>(k));
}
std::uint64_t IntPowerWork(Count n, Count k) {
  return PowerBits(n, k);
}
std::optional<std::uint64_t> IntPowerDigits(Count n, Count k) {
  return PowerDigits(n, k);
}

void DistinctIntoDistinctCount(mpz_ptr out, Count n, Count k) {
  IntPowerCount(out, k, n);
}
std::uint64_t DistinctIntoDistinctWork(Count n, Count k) {
  return PowerBits(k, n);
}
std::optional<std::uint64_t> DistinctIntoDistinctDigits(Count n, Count k) {
  return PowerDigits(k, n);
}

void ArrangementsCount(mpz_ptr out, Count n, Count k) {
  FallingFactorial(out, n, k);
}
// The falling factorial as C(n, k) k!, where that bound is below k lg(n).
std::uint64_t ArrangementsWork(Count n, Count k) {
  if (k > n || k == 0 || n <= 1) return 0;
  return std::min(FixedToBits(k * LgUp(n)), BinomialBits(n, k) + FactorialBits(k));
}
std::optional<std::uint64_t> ArrangementsDigits(Count n, Count k) {
  return DigitsOf(LgFactorial(n) - LgFactorial(n - std::min(n, k)));
}

namespace {
Binomial Constant(int value) {
  return {0, 0, value};
}
}  // namespace

Binomial CombinationsForm(Count n, Count k) {
  return k > n ? Constant(0) : Binomial{n, k};
}
Binomial CombinationsRepForm(Count n, Count k) {
  if (n == 0) return Constant(k == 0 ? 1 : 0);
  return {n + k - 1, k};
}
Binomial IdenticalIntoDistinctForm(Count n, Count k) {
  if (k == 0) return Constant(n == 0 ? 1 : 0);
  return {n + k - 1, n};
}
Binomial IdenticalOntoDistinctForm(Count n, Count k) {
  if (n == 0 || k == 0) return Constant(n == k ? 1 : 0);
  if (k > n) return Constant(0);
  return {n - 1, k - 1};
}

void BinomialCount(mpz_ptr out, const Binomial& b) {
  if (b.constant >= 0) {
    mpz_set_ui(out, static_cast<unsigned long>(b.constant));
  } else {
    BinomialCoefficient(out, b.top, b.bottom);
  }
}
std::uint64_t BinomialWork(const Binomial& b) {
  return b.constant >= 0 ? 0 : BinomialBits(b.top, b.bottom);
}
std::optional<std::uint64_t> BinomialDigits(const Binomial& b) {
  if (b.constant >= 0) return 1;
  return DigitsOf(LgBinomial(b.top, b.bottom));
}

}  // namespace combcalc::exact_detail
