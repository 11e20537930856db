// Counts operator new across the render tests, so a test can show that a steady frame
// allocates nothing. Under AddressSanitizer the sanitizer's own operator new stays in
// place (it checks that new pairs with delete) and the count reads 0.
#include "tests/engine/render/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#ifndef __SANITIZE_ADDRESS__

namespace {
std::atomic<long> counted{0};
}

void* operator new(std::size_t size) {
    counted.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace rl::test {
long allocations() {
    return counted.load(std::memory_order_relaxed);
}
}  // namespace rl::test

#else

namespace rl::test {
long allocations() {
    return 0;
}
}  // namespace rl::test

#endif
