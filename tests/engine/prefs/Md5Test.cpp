/*
 * Checks Md5Hex against known digests, at the message lengths where the padding grows by a block,
 * and on views whose end is not marked by a NUL. The tests go through Digest, which unwraps the
 * result so that they can compare plain hex strings.
 */
#include <gtest/gtest.h>

#include "engine/prefs/Md5.h"

using namespace engine;

namespace {

// A failed result is recorded as a test failure and becomes an empty string, which equals none of
// the 32-digit digests in the tables.
std::string Digest(std::string_view bytes) {
    auto digest = Md5Hex(bytes);
    EXPECT_TRUE(digest.Ok()) << digest.ErrorMessage();
    return digest.Ok() ? digest.Value() : std::string();
}

TEST(Md5Test, Rfc1321TestSuite) {
    const struct {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(Digest(c.input), c.digest) << '"' << c.input << '"';
}

TEST(Md5Test, LengthsAroundTheBlockAndPaddingEdges) {
    // The length goes in the last 8 bytes of a block: from 56 bytes on, the padding takes a
    // second block.
    const struct {
        size_t length;
        const char* digest;
    } cases[] = {
        {55, "04364420e25c512fd958a70738aa8f72"},  {56, "668a72d5ba17f08e62dabcafad6db14b"},
        {63, "7dc2ca208106a2f703567bdff99d8981"},  {64, "c1bb4f81d892b2d57947682aeb252456"},
        {65, "1bc932052302d074bdec39795fe00cf6"},  {119, "ab347a5f68c8a443cfcddc633f12c24f"},
        {120, "fb98667f98096de92620b64f46e1c5b5"}, {128, "d69cb61a6ee87200676eb0d4b90edbcb"},
    };
    // 55 bytes plus the 0x80 marker and the 8-byte length fill one 64-byte block exactly. 56 need
    // a second block, 119 fill two and 120 need a third.
    for (const auto& c : cases) EXPECT_EQ(Digest(std::string(c.length, 'x')), c.digest) << c.length;
}

TEST(Md5Test, DigestsExactlyTheBytesOfTheView) {
    // A view into a longer buffer, and bytes past a NUL, both count as given.
    EXPECT_EQ(Digest(std::string_view("abcdef", 3)), Digest("abc"));
    // The explicit length keeps the NUL and the 'b'. Built from the bare literal, the view would
    // end at the NUL and equal "a".
    EXPECT_NE(Digest(std::string_view("a\0b", 3)), Digest("a"));
}

}  // namespace
