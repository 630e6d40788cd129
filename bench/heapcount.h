// The heap as a benchmark program sees it: its operator new and delete count
// the bytes held now, the most held at once, and the allocations. Included by
// the one file of a benchmark program that measures memory, whose operator
// new it replaces.
#pragma once
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace heapcount {

inline std::atomic<long long> now{0}, peak{0}, allocations{0};

inline void* allocate(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    long long size = static_cast<long long>(malloc_usable_size(p));
    long long held = now.fetch_add(size, std::memory_order_relaxed) + size;
    long long most = peak.load(std::memory_order_relaxed);
    while (held > most && !peak.compare_exchange_weak(most, held, std::memory_order_relaxed)) {
    }
    allocations.fetch_add(1, std::memory_order_relaxed);
    return p;
}

inline void release(void* p) noexcept {
    if (!p) return;
    now.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace heapcount

void* operator new(std::size_t n) { return heapcount::allocate(n); }
void* operator new[](std::size_t n) { return heapcount::allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return heapcount::allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return heapcount::allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { heapcount::release(p); }
void operator delete[](void* p) noexcept { heapcount::release(p); }
void operator delete(void* p, std::size_t) noexcept { heapcount::release(p); }
void operator delete[](void* p, std::size_t) noexcept { heapcount::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { heapcount::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { heapcount::release(p); }
