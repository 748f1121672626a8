// The partition counts: PartitionsAtMost p(n, at most k parts) and
// PartitionsExactly p(n, exactly k) = p(n - k, at most k), each with its
// work figure (n, for the residue tables) and its digit estimate beyond the
// limit; and the algorithm behind them, by residues modulo 53-bit primes
// joined by the Chinese remainder theorem.
//
// Memory, for W workers (the calling thread and W - 1 threads, W at most
// the CPUs the process may use and the groups of two primes): each worker
// holds 16 (n+1) bytes of residues, or 32 (n+1) where the pentagonal way is
// taken below k = n, and each thread a stack of 256 KiB; shared are
// 16 bytes a prime (at most 48) and 8 bytes a pentagonal number up to n
// (2 sqrt(2n/3) of them), under 8 KiB beside the result. The workers' loops
// never call malloc, so glibc maps them no arenas of their own.
#pragma once

#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "exact/count_sizes.h"

namespace combcalc::exact_detail {

void PartitionsAtMostCount(mpz_ptr out, Count n, Count k);
std::uint64_t PartitionsAtMostWork(Count n, Count k);
std::optional<std::uint64_t> PartitionsAtMostDigits(Count n, Count k);

void PartitionsExactlyCount(mpz_ptr out, Count n, Count k);
std::uint64_t PartitionsExactlyWork(Count n, Count k);
std::optional<std::uint64_t> PartitionsExactlyDigits(Count n, Count k);

// What a test makes the count's threads meet.
struct PartitionThreadFaults {
  // The start of this thread (0 = the first beyond the calling one) fails
  // as a start the system refuses.
  unsigned failingStart = std::numeric_limits<unsigned>::max();
  // Runs in the worker before each group of primes; what it throws, the
  // count throws.
  std::function<void(std::size_t group)> beforeGroup;
};

// out = the number of partitions of n into at most k parts, for n >= 0 and
// k >= 1 (k > n counts p(n)). Takes time about n^1.5 per prime, and as many
// primes as the count has 53-bit words, on at most `threads` workers;
// threads = 0 takes the CPUs the process may use. Threads the system
// refuses leave the work to fewer workers, down to the calling thread; the
// first worker's exception is thrown once every thread is joined.
void PartitionsAtMostByResidues(mpz_ptr out, std::int64_t n, std::int64_t k, unsigned threads = 0,
                                const PartitionThreadFaults& faults = {});

}  // namespace combcalc::exact_detail
