// Heap allocation counter of the benchmark binary. alloc_hook.cpp replaces
// the global operator new, so a benchmark can report how many allocations a
// steady frame makes (the goal is none).
#pragma once

#include <cstdint>

namespace fizz::bench {

// Allocations through operator new since the program started (any thread).
std::uint64_t allocationCount();

// While on, every allocation's call stack is kept (the first 256), to find
// the allocators of a frame that should make none; printed on standard
// error (raw addresses: `addr2line -i -f -C -e fizz_bench` names them), or
// dropped.
void traceAllocations(bool on);
void printTracedAllocations();
void dropTracedAllocations();

// Allocations made while `fn` runs.
template <class Fn>
std::uint64_t allocationsDuring(Fn&& fn) {
  const std::uint64_t before = allocationCount();
  fn();
  return allocationCount() - before;
}

}  // namespace fizz::bench
