// A component type that copies its own data in a tree copy must leave every reflected field as
// a copy through Reflect would, references into the copied tree included.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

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

// Originals to their copies, found by walking both trees side by side.
class TreePairs final : public ObjectRemap {
public:
    TreePairs(const SceneObject& original, SceneObject& copy) { Collect(original, copy); }
    Object* Map(Object* original) const override {
        auto it = _pairs.find(original);
        return it == _pairs.end() ? original : it->second;
    }

private:
    void Collect(const SceneObject& a, SceneObject& b) {
        _pairs[&a] = &b;
        for (size_t i = 0; i < a.ComponentCount(); ++i) _pairs[&a.ComponentAt(i)] = &b.ComponentAt(i);
        const auto& ca = a.GetTransform().Children();
        const auto& cb = b.GetTransform().Children();
        for (size_t i = 0; i < ca.size() && i < cb.size(); ++i)
            Collect(ca[i]->Owner(), cb[i]->Owner());
    }
    std::unordered_map<const Object*, Object*> _pairs;
};

// Equal values of one field type; fails the test for kinds the fixture does not know.
bool SameValue(const FieldType& type, const void* a, const void* b) {
    switch (type.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(a) == *static_cast<const bool*>(b);
        case FieldKind::ObjectRef: return type.getObject(a) == type.getObject(b);
        case FieldKind::List: {
            if (type.size(a) != type.size(b)) return false;
            for (size_t i = 0; i < type.size(a); ++i)
                if (!SameValue(*type.element, type.at(const_cast<void*>(a), i),
                               type.at(const_cast<void*>(b), i)))
                    return false;
            return true;
        }
        default:
            ADD_FAILURE() << "the fixture compares bools, references and lists; extend it for "
                          << type.typeName;
            return false;
    }
}

// For each reflected field of two components of one type: whether it holds the same value.
std::vector<std::pair<std::string, bool>> CompareFields(Component& a, Component& b) {
    FieldList fa, fb;
    a.Reflect(fa);
    b.Reflect(fb);
    EXPECT_EQ(fa.entries.size(), fb.entries.size());
    std::vector<std::pair<std::string, bool>> out;
    for (size_t i = 0; i < fa.entries.size() && i < fb.entries.size(); ++i)
        out.emplace_back(std::string(fa.entries[i].name),
                         SameValue(*fa.entries[i].field.type, fa.entries[i].field.value,
                                   fb.entries[i].field.value));
    return out;
}

class OwnCopy : public ::testing::Test {
protected:
    OwnCopy() { world.Log().SetStderrLevel(LogType::Error); }

    // `fill` sets every reflected field of the original's T (on "Root", whose child is
    // "Root/Child"); the instantiated copy must hold what CopyField gives each field. Returns
    // the copy's T.
    template <class T>
    T* ExpectCopyAsReflected(const std::function<void(T&, SceneObject& child)>& fill) {
        SCOPED_TRACE(std::string(T::kTypeName));
        EXPECT_NE(ComponentType::Of<T>().copyData, nullptr) << "the type copies its own data";
        SceneObject& root = storage.CreateObject("Root");
        SceneObject& child = storage.CreateObject("Child", &root.GetTransform());
        T& original = root.AddComponent<T>();
        fill(original, child);
        T& untouched = storage.CreateObject("Untouched").AddComponent<T>();
        for (const auto& [field, same] : CompareFields(original, untouched))
            EXPECT_FALSE(same) << "the fixture leaves field '" << field << "' at its default";

        SceneObject& copy = world.Instantiate(root);
        T* copied = copy.GetComponent<T>();
        if (!copied) {
            ADD_FAILURE() << "the copy has no " << T::kTypeName;
            return nullptr;
        }
        T& viaReflect = storage.CreateObject("ViaReflect").AddComponent<T>();
        const TreePairs remap(root, copy);
        FieldList from, to;
        original.Reflect(from);
        viaReflect.Reflect(to);
        for (size_t i = 0; i < from.entries.size(); ++i)
            CopyField(*from.entries[i].field.type, from.entries[i].field.value,
                      to.entries[i].field.value, remap);
        for (const auto& [field, same] : CompareFields(viaReflect, *copied))
            EXPECT_TRUE(same) << "field '" << field << "' differs from a copy through Reflect";
        return copied;
    }

    World world;
    Scene storage{"Templates"};
    Mesh crate{"Crate"}, barrel{"Barrel"};
    Material wood{ShaderKind::Unlit}, glass{ShaderKind::Unlit};
};

TEST_F(OwnCopy, EveryFieldArrivesAsACopyThroughReflectLeavesIt) {
    ExpectCopyAsReflected<MeshFilter>([&](MeshFilter& f, SceneObject&) { f.SetSharedMesh(&crate); });
    ExpectCopyAsReflected<MeshRenderer>([&](MeshRenderer& r, SceneObject&) {
        r.SetMaterials({&wood, nullptr, &glass});
        r.SetCastShadows(false);
    });
    SceneObject& outside = storage.CreateObject("Outside");
    Pointer* copied = ExpectCopyAsReflected<Pointer>([&](Pointer& p, SceneObject& child) {
        p.target = &child.GetTransform();  // inside the copied tree: the copy's child
        p.mesh = &barrel;
        p.others = {&child, &outside, nullptr, &p.Owner()};
        Scene elsewhere("Elsewhere");
        p.others.emplace_back(&elsewhere.CreateObject("Gone"));  // stale once `elsewhere` goes
    });
    ASSERT_NE(copied, nullptr);
    SceneObject& copy = copied->Owner();
    Transform& copiedChild = *copy.GetTransform().Children().at(0);
    EXPECT_EQ(copied->target.Get(), &copiedChild);
    ASSERT_EQ(copied->others.size(), 5u);
    EXPECT_EQ(copied->others[0].Get(), &copiedChild.Owner());
    EXPECT_EQ(copied->others[1].Get(), &outside);
    EXPECT_EQ(copied->others[3].Get(), &copy);
    EXPECT_EQ(copied->others[4].Get(), nullptr);
}

// A subclass with fields of its own goes through Reflect rather than its base's copy.
TEST_F(OwnCopy, ASubclassDoesNotBorrowItsBasesCopy) {
    EXPECT_EQ(ComponentType::Of<SpriteRenderer>().copyData, nullptr);
}

}  // namespace
}  // namespace engine
