#include <gtest/gtest.h>

#include "engine/prefs/Md5.h"

using namespace engine;

namespace {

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

TEST(Md5Test, DigestsExactlyTheBytesOfTheView) {
    // A view into a longer buffer, and bytes past a NUL, both count as given.
    EXPECT_EQ(Digest(std::string_view("abcdef", 3)), Digest("abc"));
    EXPECT_NE(Digest(std::string_view("a\0b", 3)), Digest("a"));
}

}  // namespace
