#pragma once
// Replaces the global allocation functions of the test program with ones that count through
// support/allocation_counter.h and forward to malloc and free. Include it in exactly one file of
// the program.

#include <cstdlib>
#include <new>

#include "support/allocation_counter.h"

namespace twf::test::counting_new {

inline void* Allocate(std::size_t size)
{
    CountAllocation();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

inline void* AllocateNoThrow(std::size_t size) noexcept
{
    CountAllocation();
    return std::malloc(size == 0 ? 1 : size);
}

inline void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    CountAllocation();
    const auto a = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace twf::test::counting_new

void* operator new(std::size_t size) { return twf::test::counting_new::Allocate(size); }
void* operator new[](std::size_t size) { return twf::test::counting_new::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return twf::test::counting_new::AllocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return twf::test::counting_new::AllocateNoThrow(size);
}
void* operator new(std::size_t size, std::align_val_t a) { return twf::test::counting_new::AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return twf::test::counting_new::AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
