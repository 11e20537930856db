#pragma once
// How many times this test program has called operator new (see AllocationCount.cpp).
namespace rl::test {
long allocations();
}
