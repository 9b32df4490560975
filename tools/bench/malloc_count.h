// Heap allocations of the whole process (malloc_count.cpp), for the drawn
// benchmarks: every thread and library, not only operator new.
#pragma once

#include <cstdint>

namespace fizz::bench {
std::uint64_t mallocCount();
bool mallocCounted();  // false where the allocator could not be wrapped (sanitizers)
}  // namespace fizz::bench
