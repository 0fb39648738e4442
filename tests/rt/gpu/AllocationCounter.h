#pragma once
// Counts the program's operator new calls while a CountAllocations is alive. It replaces the
// global operator new and delete, so include it in exactly one source file of a program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace alloccount {

inline std::atomic<long> allocations{0};
inline std::atomic<int> counting{0};

// Allocations made, on any thread, between construction and count().
class CountAllocations {
public:
    CountAllocations() : _start(allocations.load()) { ++counting; }
    ~CountAllocations() { --counting; }
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    long count() const { return allocations.load() - _start; }

private:
    long _start;
};

inline void* allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed) > 0) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}

void* operator new(std::size_t size) { return alloccount::allocate(size); }
void* operator new[](std::size_t size) { return alloccount::allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
