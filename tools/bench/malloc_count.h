// Heap allocations of the whole process (malloc_count.cpp), for the drawn
// benchmarks: every thread and library, not only operator new.
#pragma once

#include <cstdint>

namespace fizz::bench {
std::uint64_t mallocCount();
bool mallocCounted();  // false where the allocator could not be wrapped (sanitizers)
// Prints the call stacks of the next `stacks` allocations on standard error
// (symbols of the shared libraries; addresses of the binary's own for
// addr2line); 0 stops.
void traceMallocs(int stacks);
}  // namespace fizz::bench
