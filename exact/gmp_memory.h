// GMP's memory (and so MPFR's) through functions that raise std::bad_alloc
// where memory runs out. GMP's own functions print a message and abort the
// process, so the exact counts install these before they call GMP, and a
// count that runs short unwinds through GMP's C code (compiled with unwind
// tables). FLINT's other stops throw std::logic_error.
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
// default functions may still be freed or resized: both use malloc. Where
// FLINT is linked, its own allocations go the same way (their blocks then
// carry their size), so no FLINT integer may live across the first call.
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

// FLINT keeps integers of its own in a cache on each thread, and MPFR its
// constants (pi, ln 2), which a failed count's scope would otherwise free
// under them: a count that calls FLINT or MPFR holds one of these inside
// its GmpMemoryScope, and as it ends, normally or by an exception, the
// libraries' caches on the thread are emptied, so that no block of the
// scope is theirs any more. The partition digit estimates, which use MPFR
// outside any count, hold one too, so that nothing of theirs stays held.
class LibraryCacheScope {
 public:
  LibraryCacheScope() = default;
  LibraryCacheScope(const LibraryCacheScope&) = delete;
  LibraryCacheScope& operator=(const LibraryCacheScope&) = delete;
  ~LibraryCacheScope();
};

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
