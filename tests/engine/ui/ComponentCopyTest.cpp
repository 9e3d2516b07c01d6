// Types that copy their own data in a tree copy must leave every reflected field as a copy
// through Reflect does; a subclass that adds fields must not borrow its base's copy.
#include <cstring>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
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

size_t ValueSize(FieldKind kind) {
    switch (kind) {
        case FieldKind::Float: return sizeof(float);
        case FieldKind::Vec2: return sizeof(Vec2);
        case FieldKind::Vec3: return sizeof(Vec3);
        case FieldKind::Quat: return sizeof(Quat);
        default: return 0;
    }
}

// Every reflected field gets a value of its own, unlike any default.
void FillDistinct(Component& c) {
    FieldList fields;
    c.Reflect(fields);
    float next = 3.25f;
    for (const auto& e : fields.entries) {
        const size_t size = ValueSize(e.field.type->kind);
        ASSERT_NE(size, 0u) << "the fixture fills floats and vectors only; extend it for field '"
                            << e.name << "'";
        auto* floats = static_cast<float*>(e.field.value);
        for (size_t i = 0; i < size / sizeof(float); ++i) floats[i] = (next += 1.5f);
    }
}

// The reflected fields of two components of one type, compared value by value.
void ExpectSameFields(Component& expected, Component& actual, const char* type) {
    FieldList a, b;
    expected.Reflect(a);
    actual.Reflect(b);
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (size_t i = 0; i < a.entries.size(); ++i) {
        const size_t size = ValueSize(a.entries[i].field.type->kind);
        EXPECT_EQ(std::memcmp(a.entries[i].field.value, b.entries[i].field.value, size), 0)
            << type << "." << a.entries[i].name;
    }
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
