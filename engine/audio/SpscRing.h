#pragma once
#include <array>
#include <atomic>
#include <cstddef>

namespace engine {

// Fixed-size queue between exactly one producer thread and one consumer thread. Neither side
// locks or allocates.
template <class T, size_t Capacity>
class SpscRing {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "capacity: a power of two");

public:
    // Producer side. False when the ring is full.
    bool TryPush(const T& item) {
        size_t head = _head.load(std::memory_order_relaxed);
        if (head - _tail.load(std::memory_order_acquire) == Capacity) return false;
        _items[head & (Capacity - 1)] = item;
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer side. False when the ring is empty.
    bool TryPop(T& item) {
        size_t tail = _tail.load(std::memory_order_relaxed);
        if (tail == _head.load(std::memory_order_acquire)) return false;
        item = _items[tail & (Capacity - 1)];
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    static constexpr size_t Size() { return Capacity; }

private:
    std::array<T, Capacity> _items{};
    alignas(64) std::atomic<size_t> _head{0};  // written by the producer
    alignas(64) std::atomic<size_t> _tail{0};  // written by the consumer
};

}  // namespace engine
