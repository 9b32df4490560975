// Heap allocations of this process so far (every form of operator new), for
// the tests that hold a frame to allocating nothing.
#pragma once

#include <cstdint>

namespace fizz::test {
std::uint64_t allocations();
}  // namespace fizz::test
