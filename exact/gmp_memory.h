// GMP's memory (and so MPFR's) and FLINT's through functions that raise
// std::bad_alloc where memory runs out. The libraries' own functions print
// a message and abort the process, so the exact counts install these
// before they call them, and a count that runs short unwinds through their
// C code (compiled with unwind tables). FLINT's other stops throw
// std::logic_error.
//
// GMP is not written for that: it frees an integer's old limbs before it
// allocates the new ones, so a failed call may leave an integer pointing
// at a freed block. A count therefore runs inside a GmpMemoryScope, which
// records the blocks GMP takes on its thread; once an allocation has
// failed there, Big no longer clears its integers, and the scope frees
// every block still recorded as it ends. The process is left as it was.
#pragma once

#include <cstddef>

namespace combcalc::exact_detail {

// Installs the functions once for the whole process; safe from any thread,
// and cheap after the first call. Blocks allocated before with GMP's
// default functions may still be freed or resized: both use malloc.
void InstallThrowingGmpMemory();

// While one lives on a thread (the first of nested ones counts), the
// blocks GMP allocates on that thread are recorded; see above.
class GmpMemoryScope {
 public:
  GmpMemoryScope();
  GmpMemoryScope(const GmpMemoryScope&) = delete;
  GmpMemoryScope& operator=(const GmpMemoryScope&) = delete;
  ~GmpMemoryScope();

 private:
  bool owner_;
};

// MPFR's constants and FLINT's integers kept for reuse, on this thread,
// freed: a count that uses them empties them as it ends, so that none
// outlives it on blocks of its scope, and a failed scope does so first.
void EmptyLibraryCaches();

// Whether an allocation has failed inside this thread's scope: its
// integers may point at freed blocks and must not be cleared.
bool GmpMemoryScopeFailed() noexcept;

// The bytes GMP holds in blocks allocated through the installed functions,
// and the most it has held since the last ResetGmpPeakBytes: the figure of
// bench/exact_bench.
std::size_t GmpHeldBytes();
std::size_t GmpPeakBytes();
void ResetGmpPeakBytes();

// For tests and fuzzing: while one lives, an allocation or growth that
// would take GMP beyond `bytes` more than it held when the cap was made
// raises std::bad_alloc as if memory had run out. One cap at a time,
// process-wide.
class GmpMemoryCap {
 public:
  explicit GmpMemoryCap(std::size_t bytes);
  GmpMemoryCap(const GmpMemoryCap&) = delete;
  GmpMemoryCap& operator=(const GmpMemoryCap&) = delete;
  ~GmpMemoryCap();
};

}  // namespace combcalc::exact_detail
