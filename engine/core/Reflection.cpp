/*
 * Copies reflected values between two objects of the same type, and turns enum member names into
 * readable words. CopyField switches on the field's kind: plain values are assigned directly,
 * while enums, references, lists and structs go through the function pointers in FieldType. Lists
 * and structs call CopyField again for their parts and pass the same remap down, so nested
 * references are redirected too.
 */
#include "engine/core/Reflection.h"

#include <cassert>

namespace engine {

void CopyField(const FieldType& type, const void* from, void* to, const ObjectRemap& remap) {
    switch (type.kind) {
        case FieldKind::Bool:
            *static_cast<bool*>(to) = *static_cast<const bool*>(from);
            return;
        case FieldKind::Int:
            *static_cast<int*>(to) = *static_cast<const int*>(from);
            return;
        case FieldKind::UInt:
            *static_cast<uint32_t*>(to) = *static_cast<const uint32_t*>(from);
            return;
        case FieldKind::Float:
            *static_cast<float*>(to) = *static_cast<const float*>(from);
            return;
        case FieldKind::Double:
            *static_cast<double*>(to) = *static_cast<const double*>(from);
            return;
        case FieldKind::String:
            *static_cast<std::string*>(to) = *static_cast<const std::string*>(from);
            return;
        case FieldKind::Vec2:
            *static_cast<Vec2*>(to) = *static_cast<const Vec2*>(from);
            return;
        case FieldKind::Vec3:
            *static_cast<Vec3*>(to) = *static_cast<const Vec3*>(from);
            return;
        case FieldKind::Vec4:
            *static_cast<Vec4*>(to) = *static_cast<const Vec4*>(from);
            return;
        case FieldKind::Quat:
            *static_cast<Quat*>(to) = *static_cast<const Quat*>(from);
            return;
        case FieldKind::Color:
            *static_cast<Color*>(to) = *static_cast<const Color*>(from);
            return;
        case FieldKind::Rect:
            *static_cast<Rect*>(to) = *static_cast<const Rect*>(from);
            return;
        case FieldKind::Enum:
            type.setEnum(to, type.getEnum(from));
            return;
        case FieldKind::ObjectRef: {
            // An empty reference, or one whose object is gone, reads as null here and skips the
            // remap, so the copy ends up empty.
            Object* original = type.getObject(from);
            Object* mapped = original ? remap.Map(original) : nullptr;
            const bool stored = type.setObject(to, mapped);
            assert(stored && "a copy maps to an object of the same type");
            (void)stored;
            return;
        }
        case FieldKind::List: {
            const size_t n = type.size(from);
            // Sizing first gives each source index a destination slot and drops surplus
            // destination elements.
            type.resize(to, n);
            for (size_t i = 0; i < n; ++i)
                CopyField(*type.element, type.at(const_cast<void*>(from), i), type.at(to, i),
                          remap);
            return;
        }
        case FieldKind::Struct: {
            // Lists kept per nesting depth (and thread) for their capacity: a level copies
            // hundreds of structs.
            thread_local std::vector<FieldList> scratch;
            thread_local size_t depth = 0;
            if (scratch.size() < 2 * (depth + 1)) scratch.resize(2 * (depth + 1));
            // Moved out because a nested struct may resize scratch, which would invalidate
            // references into it. Depth 0 uses slots 0 and 1, depth 1 uses slots 2 and 3.
            FieldList a = std::move(scratch[2 * depth]), b = std::move(scratch[2 * depth + 1]);
            a.entries.clear();
            b.entries.clear();
            type.reflect(const_cast<void*>(from), a);
            type.reflect(to, b);
            ++depth;
            // Fields are paired by position, not by name, so both Reflect calls must visit the
            // same fields in the same order.
            for (size_t i = 0; i < a.entries.size() && i < b.entries.size(); ++i)
                CopyField(*a.entries[i].field.type, a.entries[i].field.value,
                          b.entries[i].field.value, remap);
            --depth;
            scratch[2 * depth] = std::move(a), scratch[2 * depth + 1] = std::move(b);
            return;
        }
    }
}

std::string EnumNameToWords(std::string_view name) {
    std::string words;
    for (const char c : name) {
        const bool upper = c >= 'A' && c <= 'Z';
        // Each capital starts a new word, so a run of them is split: "UIScale" gives "u i scale".
        if (upper && !words.empty()) words += ' ';
        words += upper ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return words;
}

}  // namespace engine
