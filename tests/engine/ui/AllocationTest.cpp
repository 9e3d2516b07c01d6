// Counts every C++ heap allocation of this test binary while a flag is up: a canvas that draws
// again in steady play must find its room already there.
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiImage.h"
#include "support/CountingNew.h"

namespace engine {
namespace {

using enginetest::gAllocations;
using enginetest::gCounting;

using UiAllocationTest = enginetest::UiFixture;

// A strip of icons in a viewport, scrolled on to icons never shown before (the next blocks'
// queue): the frame draws as many as before and allocates nothing.
TEST_F(UiAllocationTest, ScrollingIconsNeverShownBeforeIntoViewAllocatesNothing) {
    Canvas& canvas = MakeCanvas("Canvas");
    UiImage& viewport =
        MakeWith<UiImage>("Viewport", canvas.GetTransform(), {100, 100}, {200, 100});
    viewport.Owner().AddComponent<Mask>();
    RectTransform& strip = MakeRect("Strip", viewport.GetTransform(), {0, 0}, {2000, 100});
    for (int i = 0; i < 20; ++i)
        MakeWith<UiImage>("Icon", strip, {100.0f * float(i) + 25, 25}, {50, 50});
    Frames(3);
    const size_t drawn = Ui().DrawList().Vertices().size();
    ASSERT_GT(drawn, 4u) << "the viewport and the icons in view are drawn";
    for (int page = 1; page < 10; ++page) {
        strip.SetAnchoredPosition({-200.0f * float(page), 0});
        gAllocations = 0;
        gCounting = true;
        Frames(1);
        gCounting = false;
        EXPECT_EQ(gAllocations.load(), 0) << "page " << page;
        EXPECT_EQ(Ui().DrawList().Vertices().size(), drawn) << "page " << page;
    }
}

}  // namespace
}  // namespace engine
