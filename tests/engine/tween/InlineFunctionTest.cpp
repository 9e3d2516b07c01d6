#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/tween/InlineFunction.h"

namespace engine {
namespace {

// A callable whose copies are counted by a shared token: the count falls back to 1 only when
// every copy the function made has been destroyed.
template <size_t Bytes>
struct Counter {
    std::shared_ptr<int> token;
    std::array<char, Bytes> padding{};
    int operator()(int x) const { return x + static_cast<int>(padding.size()); }
};

TEST(InlineFunction, StoresSmallAndLargeCallablesAndReleasesThemOnce) {
    auto token = std::make_shared<int>(0);
    using Fn = InlineFunction<int(int), 32>;
    static_assert(Fn::kFitsInline<Counter<8>>);
    static_assert(!Fn::kFitsInline<Counter<64>>);
    {
        Fn small = Counter<8>{token};
        Fn large = Counter<64>{token};
        EXPECT_EQ(small(1), 9);
        EXPECT_EQ(large(1), 65);
        EXPECT_EQ(token.use_count(), 3);

        Fn moved = std::move(large);
        EXPECT_FALSE(large);
        EXPECT_EQ(moved(0), 64);
        Fn movedSmall;
        movedSmall = std::move(small);
        EXPECT_FALSE(small);
        EXPECT_EQ(movedSmall(2), 10);
        EXPECT_EQ(token.use_count(), 3);

        movedSmall = nullptr;
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(InlineFunction, EmptyFunctionPointersStayEmpty) {
    int (*none)(int) = nullptr;
    InlineFunction<int(int)> fn = none;
    EXPECT_FALSE(fn);
}

}  // namespace
}  // namespace engine
