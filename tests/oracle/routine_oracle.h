// The fourteen counting routines recomputed on the MPFR model of the x87
// unit (x87_model.h), step by step in the defining order, with the integer
// steps done exactly in GMP and 64-bit arithmetic: one whose result leaves
// its type ends the routine with Fault::kIntOverflow. Shares no code with
// the engine.
//
// Pure results are cached (binomial coefficients, Stirling numbers and
// partition counts), which changes no value: each is a function of its
// arguments alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "tests/oracle/x87_model.h"

namespace combcalc::oracle {

// nullopt when the routine is unknown or the arguments lie outside what the
// model computes in reasonable time (partition counts of large n: see
// PartitionModelCovers).
std::optional<Outcome> Recompute(std::string_view routine, std::int32_t n, std::int32_t k);

// The partition counts are recomputed by their mutual recursion with a
// cache, about n^3/6 additions for the worst k; the model stops at n = 800.
bool PartitionModelCovers(std::string_view routine, std::int32_t n, std::int32_t k);

// A real outcome's value and bits.
ExtendedReal ValueOf(const Outcome& outcome);
ExtendedBits BitsOf(const Outcome& outcome);

// Drops the caches (they grow with the arguments seen).
void ClearCaches();

}  // namespace combcalc::oracle
