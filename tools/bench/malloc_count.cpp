// Every heap allocation of the process, from any thread or library (SDL,
// the font and picture libraries, the C++ runtime's operator new): malloc,
// calloc and realloc defined here take the place of the C library's for the
// whole process and count before handing on to it. fizz_sdl_bench only; a
// sanitizer build has its own allocator and counts nothing.
#include "malloc_count.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<int> traceLeft{0};  // stacks still to print
}  // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(__GLIBC__)
namespace {
thread_local bool inTrace = false;

// The calling stack of an allocation on standard error, while tracing.
void traceOne() {
  if (traceLeft.load(std::memory_order_relaxed) <= 0 || inTrace) return;
  if (traceLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
  inTrace = true;
  void* frames[14];
  const int n = backtrace(frames, 14);
  static const char line[] = "-- allocation\n";
  (void)!write(STDERR_FILENO, line, sizeof line - 1);
  backtrace_symbols_fd(frames + 2, n > 2 ? n - 2 : 0, STDERR_FILENO);
  inTrace = false;
}
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

void* malloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  traceOne();
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  traceOne();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  traceOne();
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
void traceMallocs(int stacks) {
  if (stacks > 0) {  // the unwinder loaded now, not inside the first traced allocation
    void* warm[2];
    backtrace(warm, 2);
  }
  traceLeft.store(stacks, std::memory_order_relaxed);
}
}  // namespace fizz::bench
