/*
 * Checks helpers for transform trees, tweens, flags, enums and hex colours. Only the tree queries
 * need a world with scene objects; the tween test uses a TweenManager of its own, and the rest
 * call plain conversions. Where text can't be parsed, the tests look into the exception's message
 * too, since it has to quote the rejected input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "framework/util/ColorHelpers.h"
#include "framework/util/TransformExtensions.h"
#include "framework/util/TweenExtensions.h"
#include "framework/util/UnsortedExtensions.h"
#include "game/contracts/PageType.h"
#include "game/contracts/SceneName.h"
#include "support/WorldFixture.h"

using namespace dravent;

namespace {

// Empty component whose only use is to be found by the recursive search.
class Marker : public engine::Component {
    ENGINE_COMPONENT(Marker)
};

using TreeQueries = enginetest::WorldFixture;

TEST_F(TreeQueries, BaseParentAndChildren) {
    auto& root = Make("root");
    auto& a = Make("a", &root.GetTransform());
    auto& b = Make("b", &root.GetTransform());
    auto& deep = Make("deep", &a.GetTransform());
    EXPECT_EQ(&TransformExtensions::GetBaseParent(deep.GetTransform()), &root.GetTransform());
    // An object without a parent is its own base.
    EXPECT_EQ(&TransformExtensions::GetBaseParent(root.GetTransform()), &root.GetTransform());
    // Only direct children count, so "deep" is not in the list.
    EXPECT_EQ(TransformExtensions::ChildrenToArray(root.GetTransform()),
              (std::vector<engine::Transform*>{&a.GetTransform(), &b.GetTransform()}));
    EXPECT_TRUE(TransformExtensions::ChildrenToArray(deep.GetTransform()).empty());
}

TEST_F(TreeQueries, RecursiveComponentsPutDescendantsBeforeAncestors) {
    auto& root = Make("root");
    auto& a = Make("A", &root.GetTransform());
    auto& b = Make("B", &a.GetTransform());
    auto& c = Make("C", &root.GetTransform());
    Make("bare", &c.GetTransform());
    // "bare" gets no Marker, so the search has to pass over it without leaving an entry.
    for (auto* o : {&root, &a, &b, &c}) o->AddComponent<Marker>();
    c.SetActive(false);  // inactive objects count too

    auto names = [](const std::vector<Marker*>& found) {
        std::string out;
        for (Marker* m : found) out += m->Owner().Name() + " ";
        return out;
    };
    // The start object comes first when it is included, although below it descendants precede
    // their ancestors: B before A, then C as the next child of the root.
    EXPECT_EQ(names(TransformExtensions::GetComponentsInChildrenRecursively<Marker>(root, true)),
              "root B A C ");
    EXPECT_EQ(names(TransformExtensions::GetComponentsInChildrenRecursively<Marker>(root, false)),
              "B A C ");
    // This overload appends to the caller's vector without clearing it, and leaves out the start
    // object: the root's marker stays, B is added, A is not.
    std::vector<Marker*> appended{root.GetComponent<Marker>()};
    TransformExtensions::GetComponentsInChildrenRecursively(a.GetTransform(), appended);
    EXPECT_EQ(names(appended), "root B ");
}

TEST(TweenGuard, KillsOnlyAPlayingTween) {
    engine::TweenManager tweens;
    int completed = 0;
    // Each tween would complete after one second, but no time passes in this test, so `completed`
    // can only rise through a kill that asks for completion.
    auto start = [&] { return tweens.DelayedCall(1, [&] { ++completed; }); };

    // A default-constructed tween refers to nothing, and the guard has to answer false for it.
    engine::Tween none;
    EXPECT_FALSE(TweenExtensions::KillIfPlaying(none, true));

    engine::Tween paused = start();
    paused.Pause();
    // A paused tween is left alone even though completion is asked for; the count checked further
    // down shows that its callback did not run.
    EXPECT_FALSE(TweenExtensions::KillIfPlaying(paused, true));
    EXPECT_TRUE(paused.IsActive());

    engine::Tween playing = start();
    EXPECT_TRUE(TweenExtensions::KillIfPlaying(playing, false));
    EXPECT_FALSE(playing.IsActive());
    EXPECT_FALSE(TweenExtensions::KillIfPlaying(playing, false)) << "already ended";
    EXPECT_EQ(completed, 0);

    engine::Tween completing = start();
    // Passing true runs the callback before the tween ends, which raises the count to 1.
    EXPECT_TRUE(TweenExtensions::KillIfPlaying(completing, true));
    EXPECT_EQ(completed, 1);
}

TEST(SmallConversions, BoolsAndFlags) {
    EXPECT_EQ(UnsortedExtensions::ToInt(true), 1);
    EXPECT_EQ(UnsortedExtensions::ToInt(false), 0);
    EXPECT_TRUE(UnsortedExtensions::ToBool(-3));
    EXPECT_FALSE(UnsortedExtensions::ToBool(0));

    struct Case {
        uint64_t val, check;
        bool expected;
    };
    // All bits of `check` must be set: 0110 has 0100, but lacks the lowest bit of 0101. A check of
    // 0 asks for nothing and is true for any value.
    for (const Case c : {Case{0b0110, 0b0100, true}, Case{0b0110, 0b0101, false},
                         Case{0b0110, 0, true}, Case{0, 0b1, false}, Case{0xff, 0xff, true}}) {
        const auto msg = std::to_string(c.val) + " has " + std::to_string(c.check);
        EXPECT_EQ(UnsortedExtensions::HasFlag(uint8_t(c.val), uint8_t(c.check)), c.expected) << msg;
        EXPECT_EQ(UnsortedExtensions::HasFlag(int16_t(c.val), int16_t(c.check)), c.expected) << msg;
        EXPECT_EQ(UnsortedExtensions::HasFlag(int32_t(c.val), int32_t(c.check)), c.expected) << msg;
        // Moves the pattern into the top byte of 64 bits. Code that narrowed to 32 bits would see
        // only zeros and answer true for the cases that expect false.
        EXPECT_EQ(UnsortedExtensions::HasFlag(c.val << 56, c.check << 56), c.expected) << msg;
    }
}

TEST(SmallConversions, EnumCountsAndNames) {
    EXPECT_EQ(UnsortedExtensions::GetEnumElementsCount<game::PageType>(), 4);
    EXPECT_EQ(UnsortedExtensions::GetEnumElementsCount(game::SceneName::Game), 2);
    EXPECT_EQ(UnsortedExtensions::StringToEnum<game::PageType>("TapToStart"),
              game::PageType::TapToStart);
    // The name must match entirely and with case; a prefix or a trailing space is not accepted.
    for (const char* bad : {"taptostart", "", "Tap", "TapToStart "}) {
        try {
            UnsortedExtensions::StringToEnum<game::PageType>(bad);
            ADD_FAILURE() << "'" << bad << "' parsed";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("'" + std::string(bad) + "'"), std::string::npos) << what;
            EXPECT_NE(what.find("game::PageType"), std::string::npos) << what;
        }
    }
}

TEST(HexColours, Parsing) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    for (const Case& c : {
             // Digits are read in the order red, green, blue, alpha, with 0x80 = 128 as the alpha
             // here. Alpha is read only when exactly eight digits remain after the prefixes, and
             // "#" and "0x" may stand together. Otherwise it is 255.
             Case{"#FF000080", {255, 0, 0, 128}}, Case{"0x00FF00", {0, 255, 0, 255}},
             Case{"a1b2c3", {0xa1, 0xb2, 0xc3, 255}}, Case{"#0x102030", {0x10, 0x20, 0x30, 255}},
             Case{"1020304", {0x10, 0x20, 0x30, 255}},     // seven: alpha stays 255
             Case{"10203040FF", {0x10, 0x20, 0x30, 255}},  // ten: likewise
         }) {
        EXPECT_EQ(ColorHelpers::HexToColor(c.text), c.expected) << c.text;
        EXPECT_EQ(ColorHelpers::ToColor(c.text), c.expected) << c.text;
    }
    // Too short, or a non-digit where a byte is read (the last one: in the alpha byte).
    for (const char* bad : {"#FFF", "", "0x", "12345", "GG0000", "00FF0Z", "123456Z8"}) {
        try {
            ColorHelpers::HexToColor(bad);
            ADD_FAILURE() << "'" << bad << "' parsed";
        } catch (const std::invalid_argument& e) {
            // The message quotes the text as it was passed in, prefix included.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + bad + "'"), std::string::npos)
                << e.what();
        }
    }
}

TEST(HexColours, WritingAndRoundTrip) {
    EXPECT_EQ(ColorHelpers::ColorToHex(ColorHelpers::HexToColor("0x00FF00")), "00FF00");
    // Each channel takes two upper-case digits, so 0x0c is written "0C" with its leading zero.
    // Alpha is not written, which means a round trip loses it.
    EXPECT_EQ(ColorHelpers::ToHex(Color32{0xab, 0x0c, 0x7f, 1}), "AB0C7F");
    struct Case {
        engine::Color color;
        const char* hex;
    };
    // Channels are limited to 0..1 and rounded, not cut off: 0.5 * 255 = 127.5 becomes 128 (80),
    // and 0.25 * 255 = 63.75 becomes 64 (40). 2 is limited to FF and -1 to 00.
    for (const Case& c : {Case{{1, 0, 0, 0.2f}, "FF0000"}, Case{{0.5f, 0.25f, 1, 1}, "8040FF"},
                          Case{{2, -1, 0.999f, 1}, "FF00FF"}}) {
        EXPECT_EQ(ColorHelpers::ColorToHex(c.color), c.hex);
        EXPECT_EQ(ColorHelpers::ToHex(c.color), c.hex);
    }
}

TEST(HexColours, Alpha) {
    engine::Color color{0.1f, 0.2f, 0.3f, 1};
    // Returns a changed copy, so the original keeps its alpha of 1. ApplyAlpha below changes its
    // argument in place.
    const engine::Color copy = ColorHelpers::GetWithAlpha(color, 0.5f);
    EXPECT_EQ(copy, engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(color.a, 1);
    ColorHelpers::ApplyAlpha(color, 0);
    EXPECT_EQ(color, engine::Color(0.1f, 0.2f, 0.3f, 0));
}

}  // namespace
