// The strip of next-block icons: the first icon grows at the end of the frame, each landing
// moves on, and a new level replaces every icon.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/ui/UiImage.h"
#include "game/core/BlocksQueue.h"

namespace {

using coretest::CoreFixture;
using coretest::FieldOf;

class Queue : public CoreFixture {
protected:
    // The strip stays inactive while the component is added and its two references are set, so
    // that it first becomes active with both in place.
    void SetUp() override {
        engine::SceneObject& strip = Make("Strip");
        strip.SetActive(false);
        queue = &strip.AddComponent<game::BlocksQueue>();
        content = &Make("Content", &strip.GetTransform()).GetTransform();
        FieldOf<engine::Ref<engine::Transform>>(*queue, "_parentElements") = content;
        FieldOf<engine::Ref<engine::UiImage>>(*queue, "_elementTemplate") =
            &store.CreateObject("Icon").AddComponent<engine::UiImage>();
        strip.SetActive(true);
    }
    float Scale(size_t i) const { return queue->Elements()[i]->GetTransform().LocalScale().x; }
    // The sprite references are all empty; only their number matters to these tests.
    void Fill(int count) {
        std::vector<engine::Ref<engine::Sprite>> sprites(static_cast<size_t>(count));
        queue->SetElements(sprites);
    }
    game::BlocksQueue* queue = nullptr;
    engine::Transform* content = nullptr;
};

TEST_F(Queue, ThreeBlocksGrowShrinkAndStopPastTheEnd) {
    Fill(3);
    ASSERT_EQ(queue->Elements().size(), 3u);
    // No icon is current until a frame has ended, so -1 is expected straight after filling.
    EXPECT_EQ(queue->CurrentIndex(), -1);
    Frames(1);
    EXPECT_EQ(queue->CurrentIndex(), 0) << "at the end of the first frame";
    // Twenty frames are about 0.33 s, enough for a size change of 0.3 s to finish before the
    // scales are read.
    Frames(20);
    const float small = queue->ElementSizeNotCenter();
    EXPECT_NEAR(Scale(0), 1, 1e-4f);
    EXPECT_NEAR(Scale(1), small, 1e-4f);

    queue->NextBlock(0.3f);
    Frames(20);
    EXPECT_NEAR(Scale(0), small, 1e-4f);
    EXPECT_NEAR(Scale(1), 1, 1e-4f);

    queue->NextBlock(0.3f);
    Frames(20);
    queue->NextBlock(0.3f);
    Frames(20);
    // The third landing moves the index to 3, one past the last icon. With no icon to grow next,
    // icon 2 is not shrunk.
    EXPECT_EQ(queue->CurrentIndex(), 3);
    EXPECT_NEAR(Scale(1), small, 1e-4f);
    EXPECT_NEAR(Scale(2), 1, 1e-4f) << "the last icon keeps its size";
}

TEST_F(Queue, NoSpritesLeaveAnEmptyStrip) {
    Fill(0);
    Frames(2);
    EXPECT_TRUE(queue->Elements().empty());
    EXPECT_EQ(content->ChildCount(), 0);
}

TEST_F(Queue, ANewLevelRemovesEveryOldIcon) {
    Fill(3);
    Frames(1);
    // Copied because Fill replaces the queue's own list. A reference tests false once its object
    // is gone, and no frame runs before the check, so removal has to be immediate.
    std::vector<engine::Ref<engine::UiImage>> old = queue->Elements();
    Fill(2);
    for (const auto& icon : old) EXPECT_FALSE(icon);
    EXPECT_EQ(content->ChildCount(), 2);
    Frames(1);
    EXPECT_EQ(queue->CurrentIndex(), 0);
}

}  // namespace
