/*
 * Checks text from bytes to glyph quads: UTF-8 decoding, font loading, line breaking and fitting,
 * alignment, and the atlas that holds the bitmaps. Layout tests call TextLayout::Layout with a
 * font, a rect and settings, then read the line count, fit and quads of that latest call. They use
 * a real installed font, so expectations are mostly relations between measurements instead of
 * fixed widths. The decoder and atlas tests stand alone and need no font.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// The library and font are shared by the whole suite, while each test gets a fresh TextLayout.
// Glyphs added to the font's atlas by one test are still there for the next, so tests must not
// assume an empty atlas.
class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto library = FontLibrary::Create();
        ASSERT_TRUE(library) << library.ErrorMessage();
        libraryStore = std::move(library).Value();
        auto font = libraryStore->LoadSystemFont("DejaVu Sans");
        ASSERT_TRUE(font) << font.ErrorMessage();
        fontStore = std::move(font).Value();
    }
    // Released in the reverse of the order they were created: the font first, then the library it
    // came from.
    static void TearDownTestSuite() {
        fontStore.reset();
        libraryStore.reset();
    }

    // Vertical overflow is allowed here so that no line is dropped by surprise; tests about
    // truncation or best fit switch it themselves.
    static TextSettings Settings(float size,
                                 HorizontalOverflow overflow = HorizontalOverflow::Wrap) {
        TextSettings s;
        s.fontSize = size;
        s.horizontalOverflow = overflow;
        s.verticalOverflow = VerticalOverflow::Overflow;
        return s;
    }

    static inline std::unique_ptr<FontLibrary> libraryStore;
    static inline std::unique_ptr<Font> fontStore;
    // Bound when the test object is constructed, which comes after the suite setup has filled the
    // store.
    Font& font = *fontStore;
    TextLayout layout;
};

TEST(Utf8, DecodesAndReplacesIllFormedParts) {
    // A cut-off but so far valid sequence counts as one bad part: E2 82 gives one replacement.
    // Bytes that can never go together count singly: A0 may not follow ED, so the surrogate gives
    // three. Some bytes are written in octal because a hex escape would swallow a following letter
    // such as b or A, while octal stops after three digits. The embedded zero needs explicit
    // lengths, or the strings would end at it.
    const struct {
        const char* name;
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"ascii", "Ab", U"Ab"},
        {"two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82", U"\u00E9\u20AC\U0001F642"},
        {"stray continuation", "a\200b", U"a\uFFFDb"},
        {"truncated at the end", "a\xE2\x82", U"a\uFFFD"},
        {"truncated before ascii", "\360\237A", U"\uFFFDA"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\377x", U"\uFFFDx"},
        {"embedded zero", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

TEST_F(TextTest, FindsInstalledFontsAndNamesWhatIsMissing) {
    // The lower-case request must still find the family, whose name is reported in its own
    // spelling.
    auto bold = libraryStore->LoadSystemFont("dejavu sans", FontStyle::Bold);
    ASSERT_TRUE(bold) << bold.ErrorMessage();
    EXPECT_EQ(bold.Value()->FamilyName(), "DejaVu Sans");
    EXPECT_EQ(bold.Value()->StyleName(), "Bold");
    // The regular face of this family calls itself Book, not Regular.
    EXPECT_EQ(font.StyleName(), "Book");
    EXPECT_GT(font.Ascender(), 0);
    EXPECT_LT(font.Descender(), 0);

    const auto missing = libraryStore->LoadSystemFont("No Such Typeface 42");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.ErrorMessage().find("No Such Typeface 42"), std::string::npos);

    // Two separate failures: a path that exists but holds no font, and a path that does not exist.
    // Both messages must name the path.
    const auto notAFont = libraryStore->LoadFontFile("/etc/hostname");
    ASSERT_FALSE(notAFont);
    EXPECT_NE(notAFont.ErrorMessage().find("/etc/hostname"), std::string::npos);
    const auto absent = libraryStore->LoadFontFile("/nonexistent/dir/font.ttf");
    ASSERT_FALSE(absent);
    EXPECT_NE(absent.ErrorMessage().find("/nonexistent/dir/font.ttf"), std::string::npos);
}

TEST_F(TextTest, LongerTextIsWiderAndBiggerTextIsWiderStill) {
    const TextSettings s = Settings(20);
    const float short_ = layout.PreferredWidth(font, "Crane", s);
    const float longer = layout.PreferredWidth(font, "Crane house", s);
    EXPECT_GT(short_, 0);
    EXPECT_GT(longer, short_);
    // Doubling the size must double the width almost exactly, so advances cannot be rounded to
    // whole pixels at each size.
    EXPECT_NEAR(layout.PreferredWidth(font, "Crane", Settings(40)), 2 * short_, 1e-3f);
    // Trailing spaces do not count, explicit line breaks do.
    EXPECT_NEAR(layout.PreferredWidth(font, "Crane   ", s), short_, 1e-4f);
    EXPECT_NEAR(layout.PreferredWidth(font, "Crane\nhouse", s),
                std::max(short_, layout.PreferredWidth(font, "house", s)), 1e-4f);
}

TEST_F(TextTest, WrappingMakesMoreLinesWithinTheWidth) {
    const std::string text = "the crane swings a block over a growing house";
    const Rect narrow{0, 0, 120, 1000};
    layout.Layout(font, text, narrow, Settings(20, HorizontalOverflow::Overflow));
    EXPECT_EQ(layout.LineCount(), 1);
    // With wrapping off, the sentence stays on one line and runs past the 120 wide rect, which
    // counts as not fitting.
    EXPECT_FALSE(layout.Fits());

    layout.Layout(font, text, narrow, Settings(20));
    EXPECT_GT(layout.LineCount(), 2);
    EXPECT_TRUE(layout.Fits());
    // The allowance of 2 is for ink that reaches slightly past a glyph's advance; wrapping goes by
    // advances.
    for (const UiQuad& q : layout.Quads()) EXPECT_LE(q.rect.XMax(), narrow.XMax() + 2);
    EXPECT_GT(layout.PreferredHeight(font, text, Settings(20), 120),
              layout.PreferredHeight(font, text, Settings(20), 2000));

    // A word that does not fit moves down whole.
    const float roomForC = layout.PreferredWidth(font, "ab c", Settings(20)) + 0.5f;
    layout.Layout(font, "ab cd", {0, 0, roomForC, 1000}, Settings(20));
    ASSERT_EQ(layout.LineCount(), 2);
    // The space makes no quad, so the indices are a, b, c, d.
    ASSERT_EQ(layout.Quads().size(), 4u);
    EXPECT_GT(layout.Quads()[1].rect.YMin(), layout.Quads()[2].rect.YMax());  // b above c
    EXPECT_NEAR(layout.Quads()[2].rect.x, layout.Quads()[0].rect.x, 2);       // c starts a line

    // One word longer than the line breaks inside itself instead of spilling out.
    layout.Layout(font, "WWWWWWWWWWWW", {0, 0, 60, 1000}, Settings(20));
    EXPECT_GT(layout.LineCount(), 1);
    // Twelve letters in, twelve quads out: breaking inside the word loses nothing.
    EXPECT_EQ(layout.Quads().size(), 12u);
}

TEST_F(TextTest, BestFitShrinksUntilItFits) {
    TextSettings s = Settings(20);
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 60;
    s.verticalOverflow = VerticalOverflow::Truncate;
    // Both texts get the same box, so only the text's length can explain the smaller size.
    const Rect box{0, 0, 200, 60};
    layout.Layout(font, "Hi", box, s);
    const float shortSize = layout.FontSizeUsed();
    EXPECT_TRUE(layout.Fits());
    layout.Layout(font, "Tap anywhere to drop the block on the house", box, s);
    EXPECT_TRUE(layout.Fits());
    // Being strictly smaller than the short text's size also means the upper limit is not what
    // stopped the search.
    EXPECT_LT(layout.FontSizeUsed(), shortSize);
    EXPECT_GE(layout.FontSizeUsed(), s.minSize);
    // One size up would not fit: the search found the largest.
    TextSettings bigger = s;
    bigger.bestFit = false;
    bigger.fontSize = layout.FontSizeUsed() + 1;
    // A separate layout, so the best-fit result stays as it was.
    TextLayout check;
    check.Layout(font, "Tap anywhere to drop the block on the house", box, bigger);
    EXPECT_FALSE(check.Fits());
}

TEST_F(TextTest, AlignsTheBlockInTheRect) {
    const Rect box{100, 100, 400, 200};
    const struct {
        Alignment alignment;
        float x;  // 0 left edge, 0.5 middle, 1 right edge: where the ink should sit
        float y;
    } cases[] = {
        {Alignment::UpperLeft, 0, 1},      {Alignment::MiddleCenter, 0.5f, 0.5f},
        {Alignment::LowerRight, 1, 0},     {Alignment::UpperRight, 1, 1},
        {Alignment::LowerCenter, 0.5f, 0},
    };
    for (const auto& c : cases) {
        TextSettings s = Settings(24);
        s.alignment = c.alignment;
        layout.Layout(font, "Level 7", box, s);
        ASSERT_FALSE(layout.Quads().empty());
        Rect ink = layout.Quads().front().rect;
        // Grows a box around the quads to find where the ink really lies, since the layout is
        // asked only for glyph rects.
        float xMin = ink.XMin(), xMax = ink.XMax(), yMin = ink.YMin(), yMax = ink.YMax();
        for (const UiQuad& q : layout.Quads()) {
            xMin = std::min(xMin, q.rect.XMin());
            xMax = std::max(xMax, q.rect.XMax());
            yMin = std::min(yMin, q.rect.YMin());
            yMax = std::max(yMax, q.rect.YMax());
        }
        const float slack = 24 * 0.3f;  // bearings and the space above capitals
        // The free room times the alignment fraction is the expected gap on the left and below: 0
        // puts the ink against that edge, 0.5 leaves half the room, 1 leaves it all there.
        const float roomX = box.width - (xMax - xMin), roomY = box.height - (yMax - yMin);
        EXPECT_NEAR(xMin - box.XMin(), roomX * c.x, slack) << static_cast<int>(c.alignment);
        EXPECT_NEAR(yMin - box.YMin(), roomY * c.y, slack) << static_cast<int>(c.alignment);
    }
}

TEST_F(TextTest, TruncationDropsLinesThatDoNotFit) {
    TextSettings s = Settings(20);
    // Font metrics are fractions of the font size, hence the factor 20. The descender is negative,
    // so subtracting it adds its depth.
    const float oneLine = (font.Ascender() - font.Descender()) * 20;
    // The first line takes the ascender to descender height and each later one a line height. One
    // and a half line heights extra fit a second line but only half of a third.
    const Rect box{0, 0, 500, oneLine + font.LineHeight() * 20 * 1.5f};  // two lines, not three
    layout.Layout(font, "one\ntwo\nthree", box, s);
    EXPECT_EQ(layout.LineCount(), 3);
    s.verticalOverflow = VerticalOverflow::Truncate;
    layout.Layout(font, "one\ntwo\nthree", box, s);
    EXPECT_EQ(layout.LineCount(), 2);
    // "one" and "two" make six glyphs; the quads of "three" must be gone too, not just its line.
    EXPECT_EQ(layout.Quads().size(), 6u);
    for (const UiQuad& q : layout.Quads()) EXPECT_GE(q.rect.YMin(), box.YMin() - 1e-3f);
}

TEST_F(TextTest, GlyphQuadsPointAtInkInTheAtlas) {
    TextSettings s = Settings(18);
    s.color = Color::Yellow();
    // The bitmap is rendered at twice the layout size, so a quad's pixel extent in the atlas is
    // double its rect.
    s.pixelsPerUnit = 2;
    layout.Layout(font, "Hg", {0, 0, 300, 100}, s);
    ASSERT_EQ(layout.Quads().size(), 2u);
    const GlyphAtlas& atlas = font.Atlas();
    for (const UiQuad& q : layout.Quads()) {
        EXPECT_EQ(q.color, Color::Yellow());
        ASSERT_LT(q.page, atlas.PageCount());
        const AtlasPage& page = atlas.Page(q.page);
        // New glyphs leave their page marked as changed. No test in this suite marks the shared
        // font's pages clean, so the flag holds even if another test rasterised the glyphs first.
        EXPECT_TRUE(page.dirty);
        // uvMax.y is the bitmap's top row; the bitmap is 2 pixels per unit here.
        const int x0 = static_cast<int>(q.uvMin.x * page.size);
        const int x1 = static_cast<int>(q.uvMax.x * page.size);
        const int y0 = static_cast<int>(q.uvMax.y * page.size);
        const int y1 = static_cast<int>(q.uvMin.y * page.size);
        EXPECT_NEAR(static_cast<float>(x1 - x0), q.rect.width * 2, 1e-3f);
        EXPECT_NEAR(static_cast<float>(y1 - y0), q.rect.height * 2, 1e-3f);
        int ink = 0;
        for (int y = y0; y < y1; ++y) {
            // Each comparison adds 0 or 1, which counts the pixels above 128. Coordinates pointing
            // at blank atlas space would leave the count near zero.
            for (int x = x0; x < x1; ++x) ink += page.pixels[y * page.size + x] > 128;
        }
        EXPECT_GT(ink, 10);
    }
    // The descender of g hangs below the baseline that H stands on.
    EXPECT_LT(layout.Quads()[1].rect.YMin(), layout.Quads()[0].rect.YMin() - 1);
}

TEST_F(TextTest, BadTextAndBadSettingsDrawNothingWrongAndNeverCrash) {
    // Invalid bytes draw the replacement glyph, one per ill-formed part.
    layout.Layout(font, "a\377\300\257b\342\202", {0, 0, 500, 100}, Settings(20));
    // The letters a and b, one replacement each for the bytes 377, 300 and 257, and a single one
    // for the cut-off pair at the end.
    EXPECT_EQ(layout.Quads().size(), 6u);
    // Control characters take no room.
    EXPECT_NEAR(layout.PreferredWidth(font, "a\r\001b", Settings(20)),
                layout.PreferredWidth(font, "ab", Settings(20)), 1e-4f);

    const struct {
        const char* name;
        TextSettings settings;
    } bad[] = {
        {"zero size", Settings(0)},
        {"nan size", Settings(std::nanf(""))},
        {"inverted best fit",
         [] {
             // Built by a lambda called on the spot, because a table row needs a finished value
             // and Settings has no best-fit arguments.
             TextSettings s = Settings(10);
             s.bestFit = true;
             s.minSize = 30;
             s.maxSize = 10;
             return s;
         }()},
    };
    for (const auto& c : bad) {
        // The settings are refused by validation, yet Layout is still called with them: it must
        // cope by itself and leave no quads, including those of the layout before.
        EXPECT_FALSE(ValidateTextSettings(c.settings)) << c.name;
        layout.Layout(font, "text", {0, 0, 100, 100}, c.settings);
        EXPECT_TRUE(layout.Quads().empty()) << c.name;
    }
    // An empty text, or a rect too small for one line, is fine too.
    layout.Layout(font, "", {0, 0, 100, 100}, Settings(20));
    EXPECT_EQ(layout.LineCount(), 0);
    TextSettings truncate = Settings(20);
    truncate.verticalOverflow = VerticalOverflow::Truncate;
    layout.Layout(font, "abc", {0, 0, 0, 0}, truncate);
    EXPECT_TRUE(layout.Quads().empty());
    // Nothing is drawn, but the text still counts as not fitting, so callers can tell truncation
    // from an empty label.
    EXPECT_FALSE(layout.Fits());
}

TEST(GlyphAtlas, OpensPagesWhenFullAndNeverOverlaps) {
    // A 64 pixel page has room for at most three 20 pixel bitmaps each way, nine in all, so twelve
    // must open a second page.
    GlyphAtlas atlas(64);
    std::vector<uint8_t> bitmap(20 * 20);
    std::vector<AtlasSlot> slots;
    for (int i = 0; i < 12; ++i) {
        // One buffer is refilled for each bitmap, so the later check passes only if Add copies the
        // pixels. Values start at 1 to differ from blank space.
        std::fill(bitmap.begin(), bitmap.end(), static_cast<uint8_t>(i + 1));
        slots.push_back(atlas.Add(20, 20, bitmap.data(), 20));
    }
    EXPECT_GT(atlas.PageCount(), 1);
    for (size_t i = 0; i < slots.size(); ++i) {
        const AtlasSlot& s = slots[i];
        const AtlasPage& page = atlas.Page(s.page);
        // Stops the test before the pixel loop could read outside the page.
        ASSERT_LE(s.x + s.width, page.size);
        ASSERT_LE(s.y + s.height, page.size);
        // Each slot still holds its own bitmap: nothing later wrote over it.
        for (int y = s.y; y < s.y + s.height; ++y) {
            for (int x = s.x; x < s.x + s.width; ++x) {
                ASSERT_EQ(page.pixels[y * page.size + x], i + 1) << "slot " << i;
            }
        }
    }
    atlas.MarkClean(0);
    EXPECT_FALSE(atlas.Page(0).dirty);
    // Clearing must change the version, which is how a holder of old slots can notice that they no
    // longer apply.
    const uint64_t version = atlas.Version();
    atlas.Clear();
    EXPECT_EQ(atlas.PageCount(), 0);
    EXPECT_NE(atlas.Version(), version);
}

}  // namespace
}  // namespace engine
