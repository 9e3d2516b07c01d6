#pragma once
#include <algorithm>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"
#include "framework/util/ListExtensions.h"
#include "framework/util/SharedRandom.h"

namespace dravent {

// Hands out every element once per cycle, then starts a new cycle. Holds at least two elements.
// Misuse (too few elements) throws std::invalid_argument.
template <class T>
class CyclicList {
public:
    explicit CyclicList(std::vector<T> elements) : _entireList(std::move(elements)) {
        if (_entireList.size() < 2)
            throw std::invalid_argument("Received list contains <2 elements.");
    }
    explicit CyclicList(std::span<const T> elements)
        : CyclicList(std::vector<T>(elements.begin(), elements.end())) {}

    int Count() const { return static_cast<int>(_entireList.size()); }
    int CountLeft() const { return static_cast<int>(_elementsLeft.size()); }

    // random true takes the last element left (no draw); false draws one of those left.
    T Get(bool random, bool shuffleIfEmpty, engine::Random& generator = SharedRandom()) {
        if (_elementsLeft.empty()) {
            _elementsLeft = _entireList;
            if (shuffleIfEmpty) ListExtensions::Shuffle(_elementsLeft, generator);
        }
        const int index = random ? CountLeft() - 1 : generator.Range(0, CountLeft());
        return ListExtensions::GetAndRemove(_elementsLeft, index);
    }

    // Also available in the current cycle.
    void Add(T element) {
        _entireList.push_back(element);
        _elementsLeft.push_back(std::move(element));
    }

    void RemoveFromEntireList(const T& element) {
        if (_entireList.size() <= 2)
            throw std::invalid_argument("Can't remove elements from list.");
        EraseFirst(_entireList, element);
    }
    void RemoveFromElementsLeft(const T& element) { EraseFirst(_elementsLeft, element); }
    // Leaves the current cycle even when the list is too short to lose it for good.
    void RemoveImmediately(const T& element) {
        RemoveFromElementsLeft(element);
        RemoveFromEntireList(element);
    }

private:
    static void EraseFirst(std::vector<T>& list, const T& element) {
        auto it = std::find(list.begin(), list.end(), element);
        if (it != list.end()) list.erase(it);
    }

    std::vector<T> _entireList;
    std::vector<T> _elementsLeft;
};

}  // namespace dravent
