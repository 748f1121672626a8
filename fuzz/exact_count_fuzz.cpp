// The exact count of one click: the first byte picks one of the fourteen
// routines, the second a cap on GMP's memory (none, or 2^(b mod 26) bytes),
// then n and k as little-endian 32-bit integers, taken modulo 4096 when the
// first byte's top bit is set so that counts within the limits come often.
// The answer must follow from the arguments and the limits alone: no count
// for a negative argument, none beyond the limit, the count within it
// (or "not computed" where the cap ran out, never a wrong count), and GMP
// must hold no more memory afterwards than before. Arguments beyond 32
// bits, which no block holds, must never be computed. Counts that may take
// long are judged but not run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "engine/routine_table.h"
#include "exact/exact_count.h"
#include "exact/gmp_memory.h"
#include "fuzz/fuzz_check.h"
#include "text/exact_text.h"

namespace {

using namespace combcalc;
using Kind = ExactCount::Kind;

std::int32_t Read32(const std::uint8_t* data) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | data[i];
  std::int32_t signedValue = 0;
  std::memcpy(&signedValue, &value, sizeof value);
  return signedValue;
}

bool IsDecimal(const std::string& digits) {
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return false;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  const auto routines = AllCountingRoutines();
  const CountingRoutine& routine = routines[(data[0] & 0x7f) % routines.size()];
  std::optional<std::size_t> cap;
  if (data[1] != 0) cap = std::size_t{1} << (data[1] % 26);
  ClickArguments arguments{Read32(data + 2), Read32(data + 6)};
  if ((data[0] & 0x80) != 0) {
    arguments.n %= 4096;
    arguments.k %= 4096;
  }
  const std::int32_t k = routine.TakesK() ? arguments.k : 0;
  const std::string where = std::string(routine.name) + "(" + std::to_string(arguments.n) + ", " +
                            std::to_string(k) + ")" +
                            (cap ? " under a cap of " + std::to_string(*cap) : "") + ": ";

  const bool negative = arguments.n < 0 || k < 0;
  const ExactCountPlan plan = ExactCountPlanForClick(routine, arguments);
  const bool within = plan.kind != ExactCountPlan::Kind::kBeyondLimit;
  if (negative && !within) fuzzing::Fail(where + "a negative argument beyond the limit");

  // Under the sanitizers a slow count takes seconds; the exact tests and
  // the memory tests run those whole.
  if (plan.kind == ExactCountPlan::Kind::kSlow) return 0;

  const std::size_t heldBefore = exact_detail::GmpHeldBytes();
  ExactCount count;
  {
    std::optional<exact_detail::GmpMemoryCap> limit;
    if (cap) limit.emplace(*cap);
    count = ExactCountForClick(plan);
  }
  if (exact_detail::GmpHeldBytes() != heldBefore) fuzzing::Fail(where + "GMP kept memory");

  if (negative) {
    if (count.kind != Kind::kNegativeArgument) fuzzing::Fail(where + "no negative answer");
  } else if (!within) {
    if (count.kind != Kind::kNotComputed || !count.digits.empty()) {
      fuzzing::Fail(where + "computed beyond the limit");
    }
  } else if (count.kind == Kind::kValue) {
    if (!IsDecimal(count.digits)) fuzzing::Fail(where + "digits " + count.digits.substr(0, 40));
    // What a cap let through must be the count itself.
    if (cap && ExactCountForClick(plan).digits != count.digits) {
      fuzzing::Fail(where + "a different count under the cap");
    }
  } else if (!(cap && count.kind == Kind::kNotComputed && !count.approximateDigits)) {
    fuzzing::Fail(where + "not computed within the limit");
  }

  // The same arguments moved beyond 32 bits are never computed.
  const std::int64_t wideN = std::int64_t{arguments.n} * (std::int64_t{1} << 32) +
                             (arguments.n >= 0 ? std::int64_t{1} << 31 : 0);
  const ExactCount wide = ExactCountOf(routine.id, wideN, arguments.k);
  if (wide.kind == Kind::kValue) fuzzing::Fail(where + "computed with n beyond 32 bits");
  return 0;
}
