#include <gtest/gtest.h>

namespace engine {
namespace {

// The build turns contraction off (CMakeLists.txt), so a*b + c rounds the product before the
// sum on every machine. Volatile inputs keep the compiler from folding the sum away.
TEST(FloatContraction, ProductIsRoundedBeforeTheSum) {
    // a*a = 1 + 2^-12 + 2^-26: rounding drops the 2^-26 (well below half a unit in the last place).
    volatile float a = 1.0f + 0x1p-13f;
    volatile float c = -(1.0f + 0x1p-12f);
    const float x = a, y = c;
    EXPECT_EQ(x * x + y, 0.0f) << "a fused multiply-add keeps the 2^-26 the product rounds away";
}

}  // namespace
}  // namespace engine
