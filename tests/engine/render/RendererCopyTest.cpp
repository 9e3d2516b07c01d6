// Render components that copy their own data in a tree copy must leave every reflected field as
// a copy through Reflect would, references into the copied tree included.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "support/OwnCopyCheck.h"

namespace engine {
namespace {

// References of every kind a copy remaps, copied by a copy of its own.
class Pointer final : public Component {
    ENGINE_COMPONENT(Pointer)
public:
    Ref<Transform> target;
    Ref<Mesh> mesh;
    std::vector<Ref<SceneObject>> others;
    void Reflect(FieldVisitor& v) override {
        Field(v, "target", target);
        Field(v, "mesh", mesh);
        Field(v, "others", others);
    }
    void CopyDataFrom(const Pointer& from, const ObjectRemap& remap) {
        CopyRef(from.target, target, remap);
        CopyRef(from.mesh, mesh, remap);
        CopyRefs(from.others, others, remap);
    }
};

class OwnCopy : public ::testing::Test {
protected:
    OwnCopy() { world.Log().SetStderrLevel(LogType::Error); }

    World world;
    Scene storage{"Templates"};
    Mesh crate{"Crate"};
    Material wood{ShaderKind::Unlit};
    Texture texture{Image(1, 1), "icon"};
    std::unique_ptr<Sprite> icon = Sprite::WholeTexture(texture, 100);
};

TEST_F(OwnCopy, EveryFieldArrivesAsACopyThroughReflectLeavesIt) {
    const std::vector<Object*> assets{&crate, &wood, icon.get()};
    using enginetest::ExpectOwnCopyAsReflected;
    ExpectOwnCopyAsReflected<MeshFilter>(world, storage, assets);
    ExpectOwnCopyAsReflected<MeshRenderer>(world, storage, assets);
    ExpectOwnCopyAsReflected<SpriteRenderer>(world, storage, assets);
    ExpectOwnCopyAsReflected<Projector>(world, storage, assets);
    ExpectOwnCopyAsReflected<ParticleSystem>(world, storage, assets);
}

TEST_F(OwnCopy, ReferencesIntoTheTreeNameTheCopyAndStaleOnesArriveEmpty) {
    SceneObject& child = storage.CreateObject("Child");
    SceneObject& outside = storage.CreateObject("Outside");
    Pointer* copied;
    {
        Scene elsewhere("Elsewhere");
        SceneObject& gone = elsewhere.CreateObject("Gone");
        // Candidates in order: the child (in the tree) first, the stale object last.
        copied = enginetest::ExpectOwnCopyAsReflected<Pointer>(
            world, storage, {&child.GetTransform(), &crate, &child, &outside, &gone}, &child);
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->others.at(1).Get(), &gone) << "alive while its scene is";
    }
    SceneObject& copy = copied->Owner();
    Transform& copiedChild = *copy.GetTransform().Children().at(0);
    EXPECT_EQ(copied->target.Get(), &copiedChild);
    EXPECT_EQ(copied->mesh.Get(), &crate);
    ASSERT_EQ(copied->others.size(), 2u);
    EXPECT_EQ(copied->others[0].Get(), &copiedChild.Owner());
    EXPECT_EQ(copied->others[1].Get(), nullptr);

    // A copy of the copy, made after the object went: the stale handle arrives empty.
    Pointer& again = *world.Instantiate(copy, storage).GetComponent<Pointer>();
    EXPECT_EQ(again.others[1].Get(), nullptr);
    EXPECT_EQ(again.others[0].Get(), &again.Owner().GetTransform().Children().at(0)->Owner());
}

// A renderer with a field of its own and no copy of its own.
class Glowing final : public RenderComponent {
    ENGINE_COMPONENT(Glowing)
public:
    float glow = 0;
    void Reflect(FieldVisitor& v) override {
        RenderComponent::Reflect(v);
        Field(v, "glow", glow);
    }
    void Gather(DrawList&) override {}
};

// A subclass with fields of its own goes through Reflect rather than its base's copy.
TEST_F(OwnCopy, ASubclassDoesNotBorrowItsBasesCopy) {
    EXPECT_EQ(ComponentType::Of<Glowing>().copyData, nullptr);
    SceneObject& original = storage.CreateObject("Lamp");
    Glowing& lamp = original.AddComponent<Glowing>();
    lamp.glow = 2.5f;
    lamp.SetSharedMaterial(&wood);
    const Glowing& copied = *world.Instantiate(original, storage).GetComponent<Glowing>();
    EXPECT_EQ(copied.glow, 2.5f);
    EXPECT_EQ(copied.SharedMaterial(), &wood);
}

}  // namespace
}  // namespace engine
