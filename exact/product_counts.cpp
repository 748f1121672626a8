#include "exact/product_counts.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "exact/big_integer.h"

namespace combcalc::exact_detail {

namespace {

using Word = unsigned long;

// Below this many factors GMP's own binomial beats a tree and a division.
constexpr std::uint64_t kTreeFromK = 2048;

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

}  // namespace

void FallingFactorial(mpz_ptr out, std::uint64_t n, std::uint64_t k) {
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

void BinomialCoefficient(mpz_ptr out, std::uint64_t n, std::uint64_t k) {
  if (k > n) {
    mpz_set_ui(out, 0);
    return;
  }
  k = std::min(k, n - k);
  // Above n/16 GMP factors the binomial through the primes up to n, far
  // faster than any product; below it, it divides step by step.
  if (k < kTreeFromK || k > n / 16) {
    mpz_bin_uiui(out, static_cast<Word>(n), static_cast<Word>(k));
    return;
  }
  Big factorial;
  RangeProduct(out, n - k + 1, n);
  mpz_fac_ui(factorial.get(), static_cast<Word>(k));
  mpz_divexact(out, out, factorial.get());
}

}  // namespace combcalc::exact_detail
