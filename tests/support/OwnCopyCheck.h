#pragma once
// Checks that a component type's own data copy (CopyDataFrom) leaves every reflected field as a
// copy through Reflect would, references into the copied tree included. Every field is filled
// through reflection, so a field added to Reflect and left out of the copy fails the check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace enginetest {

// Originals to their copies, found by walking both trees side by side.
class TreePairs final : public engine::ObjectRemap {
public:
    TreePairs(const engine::SceneObject& original, engine::SceneObject& copy) {
        Collect(original, copy);
    }
    engine::Object* Map(engine::Object* original) const override {
        auto it = _pairs.find(original);
        return it == _pairs.end() ? original : it->second;
    }

private:
    void Collect(const engine::SceneObject& a, engine::SceneObject& b) {
        _pairs[&a] = &b;
        for (size_t i = 0; i < a.ComponentCount() && i < b.ComponentCount(); ++i)
            _pairs[&a.ComponentAt(i)] = &b.ComponentAt(i);
        const auto& ca = a.GetTransform().Children();
        const auto& cb = b.GetTransform().Children();
        for (size_t i = 0; i < ca.size() && i < cb.size(); ++i)
            Collect(ca[i]->Owner(), cb[i]->Owner());
    }
    std::unordered_map<const engine::Object*, engine::Object*> _pairs;
};

// Bytes of a plain value kind; 0 for the kinds compared otherwise.
inline size_t PlainSize(engine::FieldKind kind) {
    using K = engine::FieldKind;
    switch (kind) {
        case K::Bool:
            return sizeof(bool);
        case K::Int:
            return sizeof(int);
        case K::UInt:
            return sizeof(uint32_t);
        case K::Float:
            return sizeof(float);
        case K::Double:
            return sizeof(double);
        case K::Vec2:
            return sizeof(engine::Vec2);
        case K::Vec3:
            return sizeof(engine::Vec3);
        case K::Vec4:
            return sizeof(engine::Vec4);
        case K::Quat:
            return sizeof(engine::Quat);
        case K::Color:
            return sizeof(engine::Color);
        case K::Rect:
            return sizeof(engine::Rect);
        default:
            return 0;
    }
}

// Sets a field to a value unlike the one it holds. A reference gets the first candidate it can
// hold (`last`: the last one), so a list of two can name one inside and one outside the tree.
inline void FillField(const engine::FieldType& type, void* value,
                      const std::vector<engine::Object*>& candidates, const std::string& name,
                      bool last = false) {
    using K = engine::FieldKind;
    switch (type.kind) {
        case K::Bool:
            *static_cast<bool*>(value) = !*static_cast<bool*>(value);
            return;
        case K::Int:
            *static_cast<int*>(value) += 7;
            return;
        case K::UInt:
            *static_cast<uint32_t*>(value) += 7;
            return;
        case K::Double:
            *static_cast<double*>(value) += 2.5;
            return;
        case K::String:
            *static_cast<std::string*>(value) += "-filled";
            return;
        case K::Float:
        case K::Vec2:
        case K::Vec3:
        case K::Vec4:
        case K::Quat:
        case K::Color:
        case K::Rect: {
            auto* floats = static_cast<float*>(value);
            for (size_t i = 0; i < PlainSize(type.kind) / sizeof(float); ++i)
                floats[i] += 1.5f + float(i);
            return;
        }
        case K::Enum: {
            const int64_t now = type.getEnum(value);
            for (const auto& entry : type.enumEntries())
                if (static_cast<int64_t>(entry.value) != now) {
                    type.setEnum(value, static_cast<int64_t>(entry.value));
                    return;
                }
            ADD_FAILURE() << "field '" << name << "': an enum of one value cannot be changed";
            return;
        }
        case K::ObjectRef: {
            const engine::Object* now = type.getObject(value);
            engine::Object* chosen = nullptr;
            for (engine::Object* c : candidates) {
                if (c == now || !type.setObject(value, c)) continue;
                chosen = c;
                if (!last) break;
            }
            if (chosen)
                type.setObject(value, chosen);
            else
                ADD_FAILURE() << "field '" << name << "': no candidate object of its type; add one";
            return;
        }
        case K::List:
            type.resize(value, 2);
            for (size_t i = 0; i < 2; ++i)
                FillField(*type.element, type.at(value, i), candidates, name, i == 1);
            return;
        case K::Struct: {
            engine::FieldList fields;
            type.reflect(value, fields);
            for (const auto& e : fields.entries)
                FillField(*e.field.type, e.field.value, candidates,
                          name + "." + std::string(e.name));
            return;
        }
    }
}

inline bool SameValue(const engine::FieldType& type, const void* a, const void* b) {
    using K = engine::FieldKind;
    if (const size_t size = PlainSize(type.kind)) return std::memcmp(a, b, size) == 0;
    switch (type.kind) {
        case K::String:
            return *static_cast<const std::string*>(a) == *static_cast<const std::string*>(b);
        case K::Enum:
            return type.getEnum(a) == type.getEnum(b);
        case K::ObjectRef:
            return type.getObject(a) == type.getObject(b);
        case K::List: {
            if (type.size(a) != type.size(b)) return false;
            for (size_t i = 0; i < type.size(a); ++i)
                if (!SameValue(*type.element, type.at(const_cast<void*>(a), i),
                               type.at(const_cast<void*>(b), i)))
                    return false;
            return true;
        }
        case K::Struct: {
            engine::FieldList fa, fb;
            type.reflect(const_cast<void*>(a), fa);
            type.reflect(const_cast<void*>(b), fb);
            for (size_t i = 0; i < fa.entries.size(); ++i)
                if (!SameValue(*fa.entries[i].field.type, fa.entries[i].field.value,
                               fb.entries[i].field.value))
                    return false;
            return true;
        }
        default:
            return false;
    }
}

// For each reflected field of two components of one type: its name and whether both hold the
// same value.
inline std::vector<std::pair<std::string, bool>> CompareFields(engine::Component& a,
                                                               engine::Component& b) {
    engine::FieldList fa, fb;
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

// A T on "Root" (whose child "Child" and the candidates hold what its references may name),
// every field filled, copied into `storage` (no hooks run there); the copy's T must hold what
// CopyField gives each field with the tree's own remap. Returns the copy's T.
template <class T>
T* ExpectOwnCopyAsReflected(engine::World& world, engine::Scene& storage,
                            std::vector<engine::Object*> candidates,
                            engine::SceneObject* child = nullptr) {
    using namespace engine;
    SCOPED_TRACE(std::string(T::kTypeName));
    EXPECT_NE(ComponentType::Of<T>().copyData, nullptr) << "the type copies its own data";
    SceneObject& root = storage.CreateObject("Root");
    if (child) child->GetTransform().SetParent(&root.GetTransform(), false);
    T& original = root.AddComponent<T>();
    FieldList fields;
    original.Reflect(fields);
    for (const auto& e : fields.entries)
        FillField(*e.field.type, e.field.value, candidates, std::string(e.name));
    T& untouched = storage.CreateObject("Untouched").AddComponent<T>();
    for (const auto& [field, same] : CompareFields(original, untouched))
        EXPECT_FALSE(same) << "the fill leaves field '" << field << "' at its default";

    SceneObject& copy = world.Instantiate(root, storage);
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
    for (size_t i = 0; i < from.entries.size() && i < to.entries.size(); ++i)
        CopyField(*from.entries[i].field.type, from.entries[i].field.value,
                  to.entries[i].field.value, remap);
    for (const auto& [field, same] : CompareFields(viaReflect, *copied))
        EXPECT_TRUE(same) << "field '" << field << "' differs from a copy through Reflect";
    return copied;
}

}  // namespace enginetest
