// Counts every C++ heap allocation of this test binary while a flag is up: a canvas that draws
// again in steady play must find its room already there.
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiImage.h"

// The replaced operators below pair malloc with free; once GCC inlines them into a new/delete
// pair it sees new meet free and warns, which is wrong here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine {
namespace {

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
