#include <gtest/gtest.h>

#include "engine/render/FramePlan.h"
#include "engine/render/Material.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderWarnings.h"

namespace engine {
namespace {

// Planning needs no GL: which items end up in which batch, in which order.
class Planning : public ::testing::Test {
protected:
    void SetUp() override {
        box = std::move(meshes::Box(vec3::One)).Value();
        list.camera.position = {0, 0, -10};
        list.camera.targetSize = {100, 100};
    }
    void Add(Material& material, const Vec3& at) {
        DrawItem item;
        item.mesh = box.get();
        item.material = &material;
        item.world = TRS(at, kIdentity, vec3::One);
        list.items.push_back(item);
    }
    float Z(const FramePlan::Batch& batch) const {  // of the batch's first item
        return list.items[batch.packet->source].world[3].z;
    }

    std::unique_ptr<Mesh> box;
    DrawList list;
    FramePlan plan;
    RenderWarnings warnings;
};

TEST_F(Planning, TransparentItemsGoBackToFrontAfterTheirQueue) {
    auto glass = MakeDefaultTransparentMaterial("glass");
    auto overlay = MakeDefaultTransparentMaterial("overlay");
    overlay->SetRenderQueue(3100);
    Add(*overlay, {0, 0, 9});  // farthest, but a later queue
    Add(*glass, {0, 0, 2});
    Add(*glass, {0, 0, 6});
    Add(*glass, {0, 0, 4});
    plan.Build(list, list.camera, warnings);
    const auto& batches = plan.TransparentBatches();
    // Neighbours in that order may share an instanced draw: instances draw in order.
    ASSERT_EQ(batches.size(), 2u);
    ASSERT_EQ(batches[0].instanceCount, 3u);
    const float expected[] = {6, 4, 2};
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(plan.Instances()[batches[0].firstInstance + k].world[3].z, expected[k]);
    EXPECT_EQ(Z(batches[1]), 9);
    EXPECT_TRUE(plan.OpaqueBatches().empty());
}

TEST_F(Planning, OpaqueRunsShareABatchWhateverTheListOrder) {
    Material stone, wood;
    for (int i = 0; i < 6; ++i) Add(i % 2 ? stone : wood, {float(i), 0, 0});
    plan.Build(list, list.camera, warnings);
    const auto& batches = plan.OpaqueBatches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].instanceCount + batches[1].instanceCount, 6u);
    // Each batch's instances carry the worlds of its own material's items.
    for (const auto& batch : batches)
        for (uint32_t k = 0; k < batch.instanceCount; ++k) {
            const auto& instance = plan.Instances()[batch.firstInstance + k];
            const int x = static_cast<int>(instance.world[3].x);
            EXPECT_EQ(x % 2 ? &stone : &wood, batch.packet->material);
        }
    EXPECT_TRUE(warnings.Take().empty());
}

}  // namespace
}  // namespace engine
