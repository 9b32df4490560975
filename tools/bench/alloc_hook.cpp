// Replaces every form of the global operator new and delete with malloc and
// free plus a relaxed atomic count, so benchmarks can count allocations.
#include "alloc_hook.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<bool> gTrace{false};
thread_local bool tInTrace = false;

// The call stacks of the allocations made while tracing, kept in fixed
// storage (taking a stack must not allocate) until printed or dropped.
constexpr int kDepth = 16, kStacks = 256;
struct Stack {
  void* frames[kDepth];
  int depth;
};
Stack gStacks[kStacks];
std::atomic<int> gStackCount{0};

void trace() {
  if (!gTrace.load(std::memory_order_relaxed) || tInTrace) return;
  tInTrace = true;
  const int i = gStackCount.fetch_add(1, std::memory_order_relaxed);
  if (i < kStacks) gStacks[i].depth = backtrace(gStacks[i].frames, kDepth);
  tInTrace = false;
}

void* allocate(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  trace();
  return std::malloc(size ? size : 1);
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  trace();
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants the size to be a multiple of the alignment.
  const std::size_t rounded = ((size ? size : 1) + a - 1) / a * a;
  return std::aligned_alloc(a, rounded);
}
}  // namespace

namespace fizz::bench {
std::uint64_t allocationCount() { return gAllocations.load(std::memory_order_relaxed); }
void traceAllocations(bool on) { gTrace.store(on, std::memory_order_relaxed); }
void printTracedAllocations() {
  const int n = std::min(gStackCount.load(std::memory_order_relaxed), kStacks);
  for (int i = 0; i < n; ++i) {
    static const char kHead[] = "allocation at:\n";
    (void)!write(2, kHead, sizeof kHead - 1);
    backtrace_symbols_fd(gStacks[i].frames, gStacks[i].depth, 2);
  }
  gStackCount.store(0, std::memory_order_relaxed);
}
void dropTracedAllocations() { gStackCount.store(0, std::memory_order_relaxed); }
}  // namespace fizz::bench

#include "replaced_new.h"
