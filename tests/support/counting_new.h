// The one allocation counter of the tests and benchmarks: it replaces the global operator new of
// a program with one that counts, so a test or benchmark can show that a warm frame allocates
// nothing. Include it from exactly one source file per program: the replacement functions it
// defines may not be inline.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace testsupport {

// Every thread's allocations together, and the calling thread's own (a real-time thread is held
// to zero without the noise of the others).
inline std::atomic<long long> allAllocations{0};
inline thread_local long long threadAllocations = 0;

// Called with each allocation's size on the allocating thread, when set (a benchmark's tracing).
inline void (*allocationObserver)(std::size_t size) = nullptr;

inline void CountAllocation(std::size_t size) {
  allAllocations.fetch_add(1, std::memory_order_relaxed);
  ++threadAllocations;
  if (allocationObserver) allocationObserver(size);
}

inline long long AllocationsSoFar() {
  return allAllocations.load(std::memory_order_relaxed);
}
inline long long ThreadAllocationsSoFar() {
  return threadAllocations;
}

}  // namespace testsupport

// Every form of operator new funnels here; the sized and aligned deletes follow suit.
void* operator new(std::size_t size) {
  testsupport::CountAllocation(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align) {
  testsupport::CountAllocation(size);
  const auto a = std::max(static_cast<std::size_t>(align), sizeof(void*));
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
// GCC cannot see that the replaced operator new above is malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
