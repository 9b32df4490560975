// Replaces the global operator new and delete of this test binary with
// malloc and free plus a count (the sanitizers still see every block, as
// they watch malloc).
#include "counting_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> gCount{0};

void* allocate(std::size_t size) {
  gCount.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* allocateAligned(std::size_t size, std::align_val_t align) {
  gCount.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  return std::aligned_alloc(a, ((size ? size : 1) + a - 1) / a * a);  // a multiple of the alignment
}
}  // namespace

std::uint64_t fizz::test::allocations() { return gCount.load(std::memory_order_relaxed); }

#include "replaced_new.h"
