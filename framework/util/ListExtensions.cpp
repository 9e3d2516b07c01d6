/*
 * Holds the non-template part of the list helpers: the out-of-range error, index wrapping and
 * lists of indexes.
 */
#include "framework/util/ListExtensions.h"

#include <fmt/format.h>

#include <numeric>

namespace dravent {

void ListExtensions::ThrowOutOfRange(const char* operation, int index, size_t size) {
    throw std::out_of_range(fmt::format("ListExtensions::{}: index {} is outside a list of {}",
                                        operation, index, size));
}

int ListExtensions::GetCyclicIndexWithOffset(size_t count, int origin, int offset) {
    if (count == 0)
        throw std::invalid_argument("ListExtensions::GetCyclicIndexWithOffset: empty collection");
    const int n = static_cast<int>(count);
    // The remainder lies strictly between -n and n, so for an origin in [0, n) adding n once is
    // enough: count 5, origin 1, offset -7 gives 1 - 2 = -1, then 4.
    origin += offset % n;  // keeps the sign of offset
    if (origin < 0) origin += n;
    return origin % n;
}

std::vector<int> ListExtensions::ToArrayOfIndexes(int count) {
    if (count < 0)
        throw std::invalid_argument(
            fmt::format("ListExtensions::ToArrayOfIndexes: count {} is negative", count));
    std::vector<int> indexes(static_cast<size_t>(count));
    std::iota(indexes.begin(), indexes.end(), 0);
    return indexes;
}

}  // namespace dravent
