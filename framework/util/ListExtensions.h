#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "framework/util/SharedRandom.h"

namespace dravent {

// Conveniences on lists. Index-based operations throw std::out_of_range for an index outside
// the list (or an empty list), naming the operation, the index and the size.
class ListExtensions {
public:
    template <class T>
    static T GetAndRemove(std::vector<T>& list, int index) {
        CheckIndex("GetAndRemove", index, list.size());
        auto at = list.begin() + index;
        T element = std::move(*at);
        list.erase(at);
        return element;
    }

    template <class T>
    static T GetLastAndRemove(std::vector<T>& list) {
        return GetAndRemove(list, static_cast<int>(list.size()) - 1);
    }

    template <class T>
    static T GetRandomAndRemove(std::vector<T>& list, engine::Random& random = SharedRandom()) {
        CheckIndex("GetRandomAndRemove", 0, list.size());
        return GetAndRemove(list, random.Range(0, static_cast<int>(list.size())));
    }

    // Every order equally likely.
    template <class T>
    static void Shuffle(std::vector<T>& list, engine::Random& random = SharedRandom()) {
        std::vector<T> temporary = std::move(list);
        list.clear();
        list.reserve(temporary.size());
        while (!temporary.empty()) list.push_back(GetRandomAndRemove(temporary, random));
    }

    // The index `offset` steps from `origin`, wrapping around a collection of `count` items.
    // For an origin in [0, count) the result is in [0, count).
    static int GetCyclicIndexWithOffset(size_t count, int origin, int offset);
    template <class Collection>
    static int GetCyclicIndexWithOffset(const Collection& collection, int origin, int offset) {
        return GetCyclicIndexWithOffset(static_cast<size_t>(collection.size()), origin, offset);
    }

    // 0, 1, ..., count - 1.
    static std::vector<int> ToArrayOfIndexes(int count);

private:
    static void CheckIndex(const char* operation, int index, size_t size) {
        if (index < 0 || static_cast<size_t>(index) >= size)
            ThrowOutOfRange(operation, index, size);
    }
    [[noreturn]] static void ThrowOutOfRange(const char* operation, int index, size_t size);
};

}  // namespace dravent
