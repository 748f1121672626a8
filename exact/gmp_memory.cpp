#include "exact/gmp_memory.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#ifdef COMBCALC_EXACT_FLINT
#include <flint/flint.h>
#endif

namespace combcalc::exact_detail {

namespace {

// Signed: a block allocated before the installation and freed after it
// takes off bytes that were never added.
std::atomic<std::ptrdiff_t> held{0};
std::atomic<std::ptrdiff_t> peak{0};
std::atomic<std::ptrdiff_t> cap{0};  // 0: none

// The blocks of a scope and their sizes, by open addressing: recording a
// block allocates nothing but, now and then, a larger table, which GMP's
// many small integers would otherwise pay for on every allocation.
class BlockTable {
 public:
  // May raise std::bad_alloc while it grows; then nothing is added.
  void Add(void* block, std::size_t size) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Place({block, size});
    ++count_;
  }
  // The block's size, and the block forgotten; 0 where it is not here.
  std::size_t Remove(void* block) {
    if (slots_.empty()) return 0;
    std::size_t at = Home(block);
    while (slots_[at].block != block) {
      if (slots_[at].block == nullptr) return 0;
      at = (at + 1) & (slots_.size() - 1);
    }
    const std::size_t size = slots_[at].size;
    slots_[at] = {};
    --count_;
    // Linear probing: the entries after the gap move back into it where
    // their search would otherwise stop there.
    for (std::size_t next = (at + 1) & (slots_.size() - 1); slots_[next].block != nullptr;
         next = (next + 1) & (slots_.size() - 1)) {
      const Slot moved = slots_[next];
      slots_[next] = {};
      Place(moved);
    }
    return size;
  }
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const Slot& slot : slots_) {
      if (slot.block != nullptr) visit(slot.block, slot.size);
    }
  }
  void Clear() {
    for (Slot& slot : slots_) slot = {};
    count_ = 0;
  }

 private:
  struct Slot {
    void* block = nullptr;
    std::size_t size = 0;
  };
  std::size_t Home(void* block) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(block) >> 4;
    return static_cast<std::size_t>(bits * 0x9E3779B97F4A7C15ULL) & (slots_.size() - 1);
  }
  void Place(Slot slot) {
    std::size_t at = Home(slot.block);
    while (slots_[at].block != nullptr) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = slot;
  }
  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()));
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.block != nullptr) Place(slot);
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

struct ThreadScope {
  bool active = false;
  bool failed = false;
  BlockTable blocks;
};
thread_local ThreadScope scope;

[[noreturn]] void Fail() {
  if (scope.active) scope.failed = true;
  throw std::bad_alloc();
}

// Adds growth to the held bytes, or fails where a cap forbids it; the
// bytes are counted before the allocation so that two threads cannot both
// pass the cap.
void Take(std::size_t growth) {
  const auto bytes = static_cast<std::ptrdiff_t>(growth);
  const std::ptrdiff_t now = held.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  const std::ptrdiff_t limit = cap.load(std::memory_order_relaxed);
  if (limit != 0 && now > limit) {
    held.fetch_sub(bytes, std::memory_order_relaxed);
    Fail();
  }
  std::ptrdiff_t seen = peak.load(std::memory_order_relaxed);
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
}
void Give(std::size_t bytes) {
  held.fetch_sub(static_cast<std::ptrdiff_t>(bytes), std::memory_order_relaxed);
}

// A block that the scope cannot record is given back at once: GMP never
// learns of it.
void Record(void* block, std::size_t size) {
  if (!scope.active) return;
  try {
    scope.blocks.Add(block, size);
  } catch (const std::bad_alloc&) {
    std::free(block);
    Give(size);
    Fail();
  }
}

void* Allocate(std::size_t size) {
  Take(size);
  void* block = std::malloc(size);
  if (block == nullptr) {
    Give(size);
    Fail();
  }
  Record(block, size);
  return block;
}

// A failed realloc leaves the old block as it was, and so the integer that
// owns it.
void* Reallocate(void* block, std::size_t oldSize, std::size_t newSize) {
  if (newSize > oldSize) Take(newSize - oldSize);
  void* moved = std::realloc(block, newSize);
  if (moved == nullptr) {
    if (newSize > oldSize) Give(newSize - oldSize);
    Fail();
  }
  if (newSize < oldSize) Give(oldSize - newSize);
  // Taken out before it is put back, so that the table need not grow.
  if (scope.active) {
    scope.blocks.Remove(block);
    Record(moved, newSize);
  }
  return moved;
}

void Free(void* block, std::size_t size) {
  if (scope.active) scope.blocks.Remove(block);
  std::free(block);
  Give(size);
}

#ifdef COMBCALC_EXACT_FLINT
// FLINT frees and resizes without the size, so its blocks start with it;
// the header keeps the alignment malloc gives.
constexpr std::size_t kSizeHeader = alignof(std::max_align_t);

void* SizedBlock(void* block, std::size_t size) {
  std::memcpy(block, &size, sizeof size);
  return static_cast<char*>(block) + kSizeHeader;
}
void* BlockStart(void* payload) {
  return static_cast<char*>(payload) - kSizeHeader;
}
std::size_t BlockSize(void* start) {
  std::size_t size = 0;
  std::memcpy(&size, start, sizeof size);
  return size;
}
void* FlintAllocate(std::size_t size) {
  return SizedBlock(Allocate(size + kSizeHeader), size);
}
void* FlintZeroAllocate(std::size_t count, std::size_t size) {
  if (size != 0 && count > (static_cast<std::size_t>(-1) - kSizeHeader) / size) Fail();
  void* payload = FlintAllocate(count * size);
  std::memset(payload, 0, count * size);
  return payload;
}
void* FlintReallocate(void* payload, std::size_t size) {
  if (payload == nullptr) return FlintAllocate(size);
  void* start = BlockStart(payload);
  return SizedBlock(Reallocate(start, BlockSize(start) + kSizeHeader, size + kSizeHeader), size);
}
void FlintFree(void* payload) {
  if (payload == nullptr) return;
  void* start = BlockStart(payload);
  Free(start, BlockSize(start) + kSizeHeader);
}
// FLINT prints its reason first; the count then unwinds as a caller's fault.
// GNU's form of noreturn, which Clang counts in the type that FLINT asks for.
__attribute__((noreturn)) void FlintStops() {
  throw std::logic_error("FLINT stopped a computation");
}
#endif

// FLINT's integers kept for reuse and MPFR's constants, on this thread.
void EmptyLibraryCaches() {
#ifdef COMBCALC_EXACT_FLINT
  flint_cleanup();  // MPFR's caches too
#else
  mpfr_free_cache();
#endif
}

}  // namespace

void InstallThrowingGmpMemory() {
  static const bool installed = [] {
#ifdef COMBCALC_EXACT_FLINT
    // Its caches were filled by malloc, which the sized functions cannot free.
    flint_cleanup();
    __flint_set_memory_functions(FlintAllocate, FlintZeroAllocate, FlintReallocate, FlintFree);
    flint_set_abort(FlintStops);
#endif
    mp_set_memory_functions(Allocate, Reallocate, Free);
    return true;
  }();
  (void)installed;
}

LibraryCacheScope::~LibraryCacheScope() {
  EmptyLibraryCaches();
}

GmpMemoryScope::GmpMemoryScope() : owner_(!scope.active) {
  InstallThrowingGmpMemory();
  if (owner_) {
    scope.active = true;
    scope.failed = false;
  }
}

GmpMemoryScope::~GmpMemoryScope() {
  if (!owner_) return;
  // While the scope still records, so that the blocks the caches free
  // leave its table before the rest is freed (a count holds a
  // LibraryCacheScope for this, but a failure may come from elsewhere).
  if (scope.failed) EmptyLibraryCaches();
  // Inactive first, so that freeing does not touch the table being read.
  scope.active = false;
  if (scope.failed) {
    scope.blocks.ForEach(Free);
  }
  scope.blocks.Clear();
  scope.failed = false;
}

bool GmpMemoryScopeFailed() noexcept {
  return scope.failed;
}

std::size_t GmpHeldBytes() {
  const std::ptrdiff_t bytes = held.load(std::memory_order_relaxed);
  return bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
}

std::size_t GmpPeakBytes() {
  const std::ptrdiff_t bytes = peak.load(std::memory_order_relaxed);
  return bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
}

void ResetGmpPeakBytes() {
  peak.store(held.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

GmpMemoryCap::GmpMemoryCap(std::size_t bytes) {
  InstallThrowingGmpMemory();
  const std::ptrdiff_t limit =
      held.load(std::memory_order_relaxed) + static_cast<std::ptrdiff_t>(bytes);
  cap.store(limit > 0 ? limit : 1, std::memory_order_relaxed);
}

GmpMemoryCap::~GmpMemoryCap() {
  cap.store(0, std::memory_order_relaxed);
}

}  // namespace combcalc::exact_detail
