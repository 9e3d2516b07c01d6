// Types that copy their own data in a tree copy must leave every reflected field as a copy
// through Reflect does; a subclass that adds fields must not borrow its base's copy.
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "support/OwnCopyCheck.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

// A rect transform with a field of its own and no copy of its own.
class BadgeRect : public RectTransform {
    ENGINE_COMPONENT(BadgeRect)
public:
    float badge = 0;
    void Reflect(FieldVisitor& v) override {
        RectTransform::Reflect(v);
        Field(v, "badge", badge);
    }
};

// Every reflected field gets a value of its own, unlike any default.
void FillDistinct(Component& c) {
    FieldList fields;
    c.Reflect(fields);
    for (const auto& e : fields.entries)
        enginetest::FillField(*e.field.type, e.field.value, {}, std::string(e.name));
}

// The reflected fields of two components of one type, compared value by value.
void ExpectSameFields(Component& expected, Component& actual, const char* type) {
    for (const auto& [field, same] : enginetest::CompareFields(expected, actual))
        EXPECT_TRUE(same) << type << "." << field;
}

class ComponentCopy : public enginetest::WorldFixture {
protected:
    // A stored object whose transform is a T filled with distinct values.
    template <class T>
    SceneObject& Original(Scene& storage) {
        SceneObject& o = storage.CreateObject(std::string(T::kTypeName));
        if constexpr (!std::is_same_v<T, Transform>) o.AddComponent<T>();
        FillDistinct(o.GetTransform());
        return o;
    }

    template <class T>
    void ExpectCopyMatchesReflect(bool ownCopy) {
        const ComponentType& type = ComponentType::Of<T>();
        EXPECT_EQ(type.copyData != nullptr, ownCopy) << T::kTypeName;
        Scene storage("Templates");
        SceneObject& original = Original<T>(storage);
        SceneObject& viaReflect = storage.CreateObject("viaReflect");
        if constexpr (!std::is_same_v<T, Transform>) viaReflect.AddComponent<T>();
        struct Identity final : ObjectRemap {
            Object* Map(Object* o) const override { return o; }
        };
        CopyFields(static_cast<T&>(original.GetTransform()),
                   static_cast<T&>(viaReflect.GetTransform()), Identity{});
        SceneObject& copy = world.Instantiate(original);
        ASSERT_EQ(&copy.GetTransform().Type(), &type);
        ExpectSameFields(viaReflect.GetTransform(), copy.GetTransform(), T::kTypeName.data());
        ExpectSameFields(original.GetTransform(), copy.GetTransform(), T::kTypeName.data());
    }
};

TEST_F(ComponentCopy, EveryReflectedFieldArrivesWhicheverWayATypeIsCopied) {
    ExpectCopyMatchesReflect<Transform>(true);
    ExpectCopyMatchesReflect<RectTransform>(true);
    ExpectCopyMatchesReflect<BadgeRect>(false);  // the base's copy would lose `badge`
}

// The images and masks of progress cells and queued blocks, copied at every level start.
TEST_F(ComponentCopy, ImagesAndMasksArriveAsACopyThroughReflectLeavesThem) {
    Scene storage("Templates");
    Texture texture{Image(1, 1), "icon"};
    const auto icon = Sprite::WholeTexture(texture, 100);
    enginetest::ExpectOwnCopyAsReflected<UiImage>(world, storage, {icon.get()});
    enginetest::ExpectOwnCopyAsReflected<Mask>(world, storage, {});
}

// A copy placed under another parent takes its local position from its anchors there, as a
// loaded rect does, not from where the original stood.
TEST_F(ComponentCopy, ACopiedRectIsPlacedByItsAnchorsInItsNewParent) {
    Scene storage("Templates");
    SceneObject& original = storage.CreateObject("Panel");
    RectTransform& rect = original.AddComponent<RectTransform>();
    rect.SetAnchors({{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 40}, {10, 10}});
    rect.SyncLayout();
    ASSERT_NEAR(rect.LocalPosition().x, 120, 1e-4f) << "no parent rect: the anchor is at 0";
    SceneObject& parent = Make("Parent");
    RectTransform& parentRect = parent.AddComponent<RectTransform>();
    parentRect.SetPivot({0, 0});
    parentRect.SetSizeDelta({400, 300});
    SceneObject& copy = world.Instantiate(original, &parent.GetTransform());
    auto& copied = static_cast<RectTransform&>(copy.GetTransform());
    copied.SyncLayout();
    EXPECT_EQ(copied.AnchoredPosition(), Vec2(120, 40));
    EXPECT_NEAR(copied.LocalPosition().x, 200 + 120, 1e-3f);
    EXPECT_NEAR(copied.LocalPosition().y, 150 + 40, 1e-3f);
}

}  // namespace
}  // namespace engine
