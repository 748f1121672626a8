#include "exact/gmp_memory.h"

#include <gmp.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <unordered_map>
#include <utility>

namespace combcalc::exact_detail {

namespace {

// Signed: a block allocated before the installation and freed after it
// takes off bytes that were never added.
std::atomic<std::ptrdiff_t> held{0};
std::atomic<std::ptrdiff_t> peak{0};
std::atomic<std::ptrdiff_t> cap{0};  // 0: none

struct ThreadScope {
  bool active = false;
  bool failed = false;
  std::unordered_map<void*, std::size_t> blocks;  // their sizes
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
    scope.blocks.emplace(block, size);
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
  if (scope.active) {
    if (auto node = scope.blocks.extract(block)) {
      node.key() = moved;
      node.mapped() = newSize;
      scope.blocks.insert(std::move(node));
    } else {
      Record(moved, newSize);
    }
  }
  return moved;
}

void Free(void* block, std::size_t size) {
  if (scope.active) scope.blocks.erase(block);
  std::free(block);
  Give(size);
}

}  // namespace

void InstallThrowingGmpMemory() {
  static const bool installed = [] {
    mp_set_memory_functions(Allocate, Reallocate, Free);
    return true;
  }();
  (void)installed;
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
  // Inactive first, so that freeing does not touch the table being read.
  scope.active = false;
  if (scope.failed) {
    for (const auto& [block, size] : scope.blocks) Free(block, size);
  }
  scope.blocks.clear();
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
