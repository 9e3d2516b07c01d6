/*
 * Turns reflected fields into ordered JSON. Write picks the JSON form from the field's kind and
 * calls itself for list elements; a struct goes through WriteFields, which calls Write again for
 * each member, so nesting in the data becomes nesting in the output. Floats are shortened on the
 * way, and the form of a non-null object reference is left to the namer.
 */
#include "engine/serial/FieldWriter.h"

#include <cstdlib>
#include <string>

#include "engine/math/ShortestFloat.h"

namespace engine {

using json = nlohmann::ordered_json;

// Goes through decimal text because a plain widening to double keeps the float's rounding error:
// 0.3f would be written as 0.30000001192092896, while parsing "0.3" gives the double that prints
// as 0.3.
double ShortFloat(float value) {
    return std::strtod(ShortestFloatText(value).c_str(), nullptr);
}

namespace {
template <class V>
json Floats(const V& v, int n) {
    json out = json::array();
    for (int i = 0; i < n; ++i) out.push_back(ShortFloat(v[i]));
    return out;
}
}  // namespace

// The angles are shortened before the trial conversion back, so the test runs on the numbers that
// will stand in the file. The comparison is exact and by component: a result of -q, though the
// same orientation, falls through to the quaternion form, and so does a NaN.
json RotationJson(const Quat& q) {
    const Vec3 e = EulerAngles(q);
    Vec3 shortE(static_cast<float>(ShortFloat(e.x)), static_cast<float>(ShortFloat(e.y)),
                static_cast<float>(ShortFloat(e.z)));
    const Quat back = Euler(shortE);
    if (back.x == q.x && back.y == q.y && back.z == q.z && back.w == q.w) return Floats(shortE, 3);
    const float xyzw[4] = {q.x, q.y, q.z, q.w};
    return json{{"quat", Floats(xyzw, 4)}};
}

// The kind decides which type the untyped pointer is cast to, so it must match the real storage.
json FieldWriter::Write(FieldRef field) const {
    const FieldType& type = *field.type;
    const void* p = field.value;
    switch (type.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(p);
        case FieldKind::Int:
            return *static_cast<const int*>(p);
        case FieldKind::UInt:
            return *static_cast<const uint32_t*>(p);
        case FieldKind::Float:
            return ShortFloat(*static_cast<const float*>(p));
        case FieldKind::Double:
            return *static_cast<const double*>(p);
        case FieldKind::String:
            return *static_cast<const std::string*>(p);
        case FieldKind::Vec2:
            return Floats(*static_cast<const Vec2*>(p), 2);
        case FieldKind::Vec3:
            return Floats(*static_cast<const Vec3*>(p), 3);
        case FieldKind::Vec4:
            return Floats(*static_cast<const Vec4*>(p), 4);
        case FieldKind::Quat:
            return RotationJson(*static_cast<const Quat*>(p));
        case FieldKind::Color: {
            const Color& c = *static_cast<const Color*>(p);
            const float rgba[4] = {c.r, c.g, c.b, c.a};
            return Floats(rgba, 4);
        }
        case FieldKind::Rect: {
            const Rect& r = *static_cast<const Rect*>(p);
            const float xywh[4] = {r.x, r.y, r.width, r.height};
            return Floats(xywh, 4);
        }
        case FieldKind::Enum: {
            const int64_t value = type.getEnum(p);
            // The first entry with the value wins, so of two names for one value the earlier is
            // written.
            for (const EnumEntry& e : type.enumEntries())
                if (e.value == value) return std::string(e.name);
            return value;  // a value without a name: shown as it is, refused on reading
        }
        case FieldKind::ObjectRef: {
            const Object* object = type.getObject(p);
            return object ? _namer.Name(*object) : json(nullptr);
        }
        case FieldKind::List: {
            json out = json::array();
            // The element accessor is given a non-const pointer, but this loop only reads through
            // it. An empty list gives [], not null.
            void* list = const_cast<void*>(p);
            for (size_t i = 0; i < type.size(p); ++i)
                out.push_back(Write(FieldRef{type.element, type.at(list, i)}));
            return out;
        }
        case FieldKind::Struct: {
            FieldList fields;
            type.reflect(const_cast<void*>(p), fields);
            return WriteFields(fields);
        }
    }
    return nullptr;
}

json FieldWriter::WriteFields(const FieldList& fields) const {
    json out = json::object();
    // The ordered JSON type keeps insertion order, so keys appear in the order of the field list.
    for (const auto& e : fields.entries) out[std::string(e.name)] = Write(e.field);
    return out;
}

}  // namespace engine
