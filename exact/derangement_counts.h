// The derangements !n and the rencontres numbers C(n, k) !(n-k), each with
// its work figure (n, for the product that !n takes; for a rencontres
// count beyond the derangements' n, that of a subfactorial of its size)
// and its digit estimate beyond the limit.
#pragma once

#include <gmp.h>

#include <optional>

#include "exact/count_sizes.h"

namespace combcalc::exact_detail {

// out = !n.
void Subfactorial(mpz_ptr out, Count n);

void DerangementsCount(mpz_ptr out, Count n, Count k);
std::uint64_t DerangementsWork(Count n, Count k);
std::optional<std::uint64_t> DerangementsDigits(Count n, Count k);

void RencontresCount(mpz_ptr out, Count n, Count k);
std::uint64_t RencontresWork(Count n, Count k);
std::optional<std::uint64_t> RencontresDigits(Count n, Count k);

}  // namespace combcalc::exact_detail
