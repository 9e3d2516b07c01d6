#pragma once
// Serialised fields. A component (or a plain struct) describes its fields once, in Reflect; the
// same description drives loading from files, instantiation (copy with remapped references) and
// debug dumps.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class FieldVisitor;

enum class FieldKind {
    Bool,
    Int,
    UInt,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Rect,
    Enum,
    ObjectRef,
    List,
    Struct
};

struct EnumEntry {
    int64_t value;
    std::string_view name;
};

// Enumerations that are serialised by name specialise this with a `Entries()` returning a span
// of EnumEntry (see ENGINE_ENUM below).
template <class E>
struct EnumTraits;

// How to read and write one kind of field through a void pointer.
struct FieldType {
    FieldKind kind;
    std::string_view typeName;
    // Enum
    std::span<const EnumEntry> (*enumEntries)() = nullptr;
    int64_t (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int64_t) = nullptr;
    // ObjectRef: the referenced object, and whether an object may be stored (type check).
    const std::type_info* targetType = nullptr;  // the T of Ref<T>
    Object* (*getObject)(const void*) = nullptr;
    bool (*setObject)(void*, Object*) = nullptr;
    void (*copyRef)(const void* from, void* to) = nullptr;  // the handle as it is, no type check
    // List
    const FieldType* element = nullptr;
    size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, size_t) = nullptr;
    void* (*at)(void*, size_t) = nullptr;
    // Struct
    void (*reflect)(void*, FieldVisitor&) = nullptr;
};

struct FieldRef {
    const FieldType* type;
    void* value;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(std::string_view name, FieldRef field) = 0;
};

template <class T>
const FieldType& FieldTypeOf();

template <class T>
void Field(FieldVisitor& visitor, std::string_view name, T& value) {
    visitor.Visit(name, FieldRef{&FieldTypeOf<T>(), &value});
}

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
// A list of owned objects: each element keeps its address however the list grows.
template <class T>
struct IsOwnedList : std::false_type {};
template <class T, class D, class A>
struct IsOwnedList<std::vector<std::unique_ptr<T, D>, A>> : std::true_type {
    using Element = T;
};
template <class T>
concept Reflectable = requires(T& t, FieldVisitor& v) {
    t.Reflect(v);
};
template <class T>
concept HasEnumTraits = requires {
    EnumTraits<T>::Entries();
};
}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = [] {
        FieldType t{};
        if constexpr (std::is_same_v<T, bool>) {
            t.kind = FieldKind::Bool, t.typeName = "bool";
        } else if constexpr (std::is_same_v<T, int>) {
            t.kind = FieldKind::Int, t.typeName = "int";
        } else if constexpr (std::is_same_v<T, uint32_t>) {
            t.kind = FieldKind::UInt, t.typeName = "uint";
        } else if constexpr (std::is_same_v<T, float>) {
            t.kind = FieldKind::Float, t.typeName = "float";
        } else if constexpr (std::is_same_v<T, double>) {
            t.kind = FieldKind::Double, t.typeName = "double";
        } else if constexpr (std::is_same_v<T, std::string>) {
            t.kind = FieldKind::String, t.typeName = "string";
        } else if constexpr (std::is_same_v<T, Vec2>) {
            t.kind = FieldKind::Vec2, t.typeName = "Vec2";
        } else if constexpr (std::is_same_v<T, Vec3>) {
            t.kind = FieldKind::Vec3, t.typeName = "Vec3";
        } else if constexpr (std::is_same_v<T, Vec4>) {
            t.kind = FieldKind::Vec4, t.typeName = "Vec4";
        } else if constexpr (std::is_same_v<T, Quat>) {
            t.kind = FieldKind::Quat, t.typeName = "Quat";
        } else if constexpr (std::is_same_v<T, Color>) {
            t.kind = FieldKind::Color, t.typeName = "Color";
        } else if constexpr (std::is_same_v<T, Rect>) {
            t.kind = FieldKind::Rect, t.typeName = "Rect";
        } else if constexpr (std::is_enum_v<T>) {
            static_assert(detail::HasEnumTraits<T>, "declare the enum's names with ENGINE_ENUM");
            t.kind = FieldKind::Enum;
            t.typeName = EnumTraits<T>::kName;
            t.enumEntries = [] { return EnumTraits<T>::Entries(); };
            t.getEnum = [](const void* p) {
                return static_cast<int64_t>(*static_cast<const T*>(p));
            };
            t.setEnum = [](void* p, int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
        } else if constexpr (detail::IsRef<T>::value) {
            using Target = typename detail::IsRef<T>::Target;
            t.kind = FieldKind::ObjectRef;
            t.typeName = "Ref";
            t.targetType = &typeid(Target);
            t.getObject = [](const void* p) -> Object* { return static_cast<const T*>(p)->Get(); };
            t.setObject = [](void* p, Object* o) {
                if (!o) {
                    *static_cast<T*>(p) = nullptr;
                    return true;
                }
                auto* typed = dynamic_cast<Target*>(o);
                if (!typed) return false;
                *static_cast<T*>(p) = Ref<Target>(typed);
                return true;
            };
            t.copyRef = [](const void* from, void* to) {
                *static_cast<T*>(to) = *static_cast<const T*>(from);
            };
        } else if constexpr (detail::IsOwnedList<T>::value) {
            using E = typename detail::IsOwnedList<T>::Element;
            t.kind = FieldKind::List;
            t.typeName = "List";
            t.element = &FieldTypeOf<E>();
            t.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
            t.resize = [](void* p, size_t n) {
                auto& list = *static_cast<T*>(p);
                const size_t had = list.size();
                list.resize(n);
                for (size_t i = had; i < n; ++i) list[i] = std::make_unique<E>();
            };
            t.at = [](void* p, size_t i) -> void* { return (*static_cast<T*>(p))[i].get(); };
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            t.kind = FieldKind::List;
            t.typeName = "List";
            t.element = &FieldTypeOf<E>();
            t.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
            t.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
            t.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        } else if constexpr (detail::Reflectable<T>) {
            t.kind = FieldKind::Struct;
            t.typeName = "Struct";
            t.reflect = [](void* p, FieldVisitor& v) { static_cast<T*>(p)->Reflect(v); };
        } else {
            static_assert(sizeof(T) == 0, "this type cannot be a serialised field");
        }
        return t;
    }();
    return type;
}

// Collects the fields of one object in order.
class FieldList final : public FieldVisitor {
public:
    struct Entry {
        std::string_view name;
        FieldRef field;
    };
    void Visit(std::string_view name, FieldRef field) override { entries.push_back({name, field}); }
    std::vector<Entry> entries;
};

// Maps objects of a copied tree to their copies. Anything not in the map is kept as it is.
class ObjectRemap {
public:
    virtual ~ObjectRemap() = default;
    virtual Object* Map(Object* original) const = 0;
};

// Copies one field's value from `from` to `to` (same type), remapping references.
void CopyField(const FieldType& type, const void* from, void* to, const ObjectRemap& remap);

// A reference copied as CopyField copies one, for a type's own CopyDataFrom: to the copy when
// it names part of the copied tree, empty when its object is gone, else the same handle.
template <class T>
void CopyRef(const Ref<T>& from, Ref<T>& to, const ObjectRemap& remap) {
    CopyField(FieldTypeOf<Ref<T>>(), &from, &to, remap);
}
template <class T>
void CopyRefs(const std::vector<Ref<T>>& from, std::vector<Ref<T>>& to, const ObjectRemap& remap) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) CopyRef(from[i], to[i], remap);
}

// Copies every reflected field of one object into another of the same type.
template <class T>
void CopyFields(T& from, T& to, const ObjectRemap& remap) {
    FieldList a, b;
    from.Reflect(a);
    to.Reflect(b);
    for (size_t i = 0; i < a.entries.size() && i < b.entries.size(); ++i)
        CopyField(*a.entries[i].field.type, a.entries[i].field.value, b.entries[i].field.value,
                  remap);
}

// Name lookup for enums declared with ENGINE_ENUM.
template <class E>
std::string_view EnumToString(E value) {
    for (const auto& e : EnumTraits<E>::Entries())
        if (e.value == static_cast<int64_t>(value)) return e.name;
    return {};
}
// Exact, case-sensitive match on the member name; false when nothing matches.
template <class E>
bool StringToEnum(std::string_view name, E& out) {
    for (const auto& e : EnumTraits<E>::Entries())
        if (e.name == name) {
            out = static_cast<E>(e.value);
            return true;
        }
    return false;
}
template <class E>
size_t EnumCount() {
    return EnumTraits<E>::Entries().size();
}

// A member name as lower-case words: "BoldItalic" gives "bold italic".
std::string EnumNameToWords(std::string_view name);
// The member's name as lower-case words, for messages, logs and journals; "?" for a value
// without a name. The words are made once per enum, so reading them never allocates.
template <class E>
const char* EnumToWords(E value) {
    static const std::vector<std::pair<int64_t, std::string>> words = [] {
        std::vector<std::pair<int64_t, std::string>> table;
        for (const auto& e : EnumTraits<E>::Entries())
            table.emplace_back(e.value, EnumNameToWords(e.name));
        return table;
    }();
    for (const auto& [member, text] : words)
        if (member == static_cast<int64_t>(value)) return text.c_str();
    return "?";
}

}  // namespace engine

// ENGINE_ENUM(ns::Kind, (A, 0), (B, 1)) at namespace scope, after the enum: names for files,
// dumps and StringToEnum.
#define ENGINE_ENUM_ENTRY_(Type, pair) ENGINE_ENUM_ENTRY2_(Type, ENGINE_ENUM_UNPACK_ pair)
#define ENGINE_ENUM_UNPACK_(name, value) name, value
#define ENGINE_ENUM_ENTRY2_(Type, ...) ENGINE_ENUM_ENTRY3_(Type, __VA_ARGS__)
#define ENGINE_ENUM_ENTRY3_(Type, name, value) \
    ::engine::EnumEntry {                      \
        static_cast<int64_t>(value), #name     \
    }

#define ENGINE_ENUM(Type, ...)                                                                   \
    template <>                                                                                  \
    struct engine::EnumTraits<Type> {                                                            \
        static constexpr std::string_view kName = #Type;                                         \
        static std::span<const ::engine::EnumEntry> Entries() {                                  \
            static const ::engine::EnumEntry entries[] = {ENGINE_ENUM_LIST_(Type, __VA_ARGS__)}; \
            return entries;                                                                      \
        }                                                                                        \
    };

// Up to 24 members; extend when an enum grows past that.
#define ENGINE_ENUM_LIST_(T, ...)                                                            \
    ENGINE_ENUM_CHOOSE_(                                                                     \
        __VA_ARGS__, ENGINE_ENUM_24_, ENGINE_ENUM_23_, ENGINE_ENUM_22_, ENGINE_ENUM_21_,     \
        ENGINE_ENUM_20_, ENGINE_ENUM_19_, ENGINE_ENUM_18_, ENGINE_ENUM_17_, ENGINE_ENUM_16_, \
        ENGINE_ENUM_15_, ENGINE_ENUM_14_, ENGINE_ENUM_13_, ENGINE_ENUM_12_, ENGINE_ENUM_11_, \
        ENGINE_ENUM_10_, ENGINE_ENUM_9_, ENGINE_ENUM_8_, ENGINE_ENUM_7_, ENGINE_ENUM_6_,     \
        ENGINE_ENUM_5_, ENGINE_ENUM_4_, ENGINE_ENUM_3_, ENGINE_ENUM_2_, ENGINE_ENUM_1_)      \
    (T, __VA_ARGS__)
#define ENGINE_ENUM_CHOOSE_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, \
                            _17, _18, _19, _20, _21, _22, _23, _24, NAME, ...)                     \
    NAME
#define ENGINE_ENUM_1_(T, a) ENGINE_ENUM_ENTRY_(T, a)
#define ENGINE_ENUM_2_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_1_(T, __VA_ARGS__)
#define ENGINE_ENUM_3_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_2_(T, __VA_ARGS__)
#define ENGINE_ENUM_4_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_3_(T, __VA_ARGS__)
#define ENGINE_ENUM_5_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_4_(T, __VA_ARGS__)
#define ENGINE_ENUM_6_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_5_(T, __VA_ARGS__)
#define ENGINE_ENUM_7_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_6_(T, __VA_ARGS__)
#define ENGINE_ENUM_8_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_7_(T, __VA_ARGS__)
#define ENGINE_ENUM_9_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_8_(T, __VA_ARGS__)
#define ENGINE_ENUM_10_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_9_(T, __VA_ARGS__)
#define ENGINE_ENUM_11_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_10_(T, __VA_ARGS__)
#define ENGINE_ENUM_12_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_11_(T, __VA_ARGS__)
#define ENGINE_ENUM_13_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_12_(T, __VA_ARGS__)
#define ENGINE_ENUM_14_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_13_(T, __VA_ARGS__)
#define ENGINE_ENUM_15_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_14_(T, __VA_ARGS__)
#define ENGINE_ENUM_16_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_15_(T, __VA_ARGS__)
#define ENGINE_ENUM_17_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_16_(T, __VA_ARGS__)
#define ENGINE_ENUM_18_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_17_(T, __VA_ARGS__)
#define ENGINE_ENUM_19_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_18_(T, __VA_ARGS__)
#define ENGINE_ENUM_20_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_19_(T, __VA_ARGS__)
#define ENGINE_ENUM_21_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_20_(T, __VA_ARGS__)
#define ENGINE_ENUM_22_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_21_(T, __VA_ARGS__)
#define ENGINE_ENUM_23_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_22_(T, __VA_ARGS__)
#define ENGINE_ENUM_24_(T, a, ...) ENGINE_ENUM_ENTRY_(T, a), ENGINE_ENUM_23_(T, __VA_ARGS__)
