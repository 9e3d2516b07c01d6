#pragma once
// Replaces the global operator new and delete of the test binary that includes this (from one
// source file only) to count every C++ heap allocation while gCounting is up.
#include <atomic>
#include <cstdlib>
#include <new>

namespace enginetest {
inline std::atomic<bool> gCounting{false};
inline std::atomic<int> gAllocations{0};
}  // namespace enginetest

// The replaced operators below pair malloc with free; once GCC inlines them into a new/delete
// pair it sees new meet free and warns, which is wrong here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (enginetest::gCounting) ++enginetest::gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (enginetest::gCounting) ++enginetest::gAllocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
