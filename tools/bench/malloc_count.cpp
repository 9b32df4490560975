// Every heap allocation of the process, from any thread or library (SDL,
// the font and picture libraries, the C++ runtime's operator new): malloc,
// calloc and realloc defined here take the place of the C library's for the
// whole process and count before handing on to it. fizz_sdl_bench only; a
// sanitizer build has its own allocator and counts nothing.
#include "malloc_count.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<std::uint64_t> allocations{0};
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(__GLIBC__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

void* malloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
}
namespace fizz::bench {
bool mallocCounted() { return true; }
}  // namespace fizz::bench
#else
namespace fizz::bench {
bool mallocCounted() { return false; }
}  // namespace fizz::bench
#endif

namespace fizz::bench {
std::uint64_t mallocCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace fizz::bench
