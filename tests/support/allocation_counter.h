#pragma once
// Counting heap allocations while counting is on. A test program that counts replaces the global
// allocation functions in one of its files (support/counting_new.h, or at the C library for Qt)
// and calls CountAllocation() from them.

#include <atomic>

namespace twf::test {

inline std::atomic<long> g_allocations{0};
inline std::atomic<bool> g_counting{false};

inline void CountAllocation() noexcept
{
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
}

// Allocations made between construction and Count(); counting stops with the object.
class AllocationCounter {
public:
    AllocationCounter() : start_(g_allocations.load()) { g_counting = true; }
    ~AllocationCounter() { g_counting = false; }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    long Count() const { return g_allocations.load() - start_; }

private:
    long start_;
};

// Stops counting for its lifetime (for calls whose allocations are measured apart).
class NotCounted {
public:
    NotCounted() : was_(g_counting.exchange(false)) {}
    ~NotCounted() { g_counting = was_; }
    NotCounted(const NotCounted&) = delete;
    NotCounted& operator=(const NotCounted&) = delete;

private:
    bool was_;
};

}  // namespace twf::test
