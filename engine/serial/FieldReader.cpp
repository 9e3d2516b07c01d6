/*
 * Turns JSON values into C++ fields described at run time by a FieldType and a raw pointer.
 * ReadFields matches an object's keys to fields and calls Read, which switches on the field's kind
 * and calls ReadFields or itself again for structs and lists. Every refusal is a thrown
 * SerialError carrying the JSON pointer of the bad value, which grows with each level down. Values
 * are written as they are read, so a throw leaves the fields before it already changed. Object
 * references are passed on to `_references`.
 */
#include "engine/serial/FieldReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/serial/JsonText.h"
#include "engine/serial/NearNames.h"
#include "engine/serial/SerialError.h"

namespace engine {

using nlohmann::json;

namespace {

// Never returns, which lets callers use the value after a failed check without a branch of their
// own.
[[noreturn]] void Expected(const std::string& pointer, std::string_view what, const json& got) {
    throw SerialError(pointer, "expected " + std::string(what) + ", got " + Describe(got));
}

double Number(const json& v, const std::string& pointer, std::string_view what) {
    if (!v.is_number()) Expected(pointer, what, v);
    return v.get<double>();
}

// The range is tested while the value is still a double: 1e39 is finite there but above the float
// maximum of about 3.4e38. Values too small for a float pass and become zero.
bool FitsFloat(double d) {
    return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

float FloatOf(const json& v, const std::string& pointer) {
    const double d = Number(v, pointer, "a number");
    if (!FitsFloat(d))
        throw SerialError(pointer, "number " + v.dump() + " is out of range for a float");
    return static_cast<float>(d);
}

// Reads a whole number within [lo, hi]. The unsigned branch compares with `hi` only, so callers
// must pass a `lo` of zero or less and a `hi` that is not negative.
int64_t IntegerOf(const json& v, const std::string& pointer, int64_t lo, int64_t hi,
                  std::string_view what) {
    // Comes first because is_number_integer is true for unsigned values as well, and one above
    // INT64_MAX would turn negative if read as int64_t.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi))
            throw SerialError(pointer,
                              "number " + v.dump() + " is out of range for " + std::string(what));
        return static_cast<int64_t>(u);
    }
    int64_t i = 0;
    if (v.is_number_integer()) {
        i = v.get<int64_t>();
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        // Whole numbers written as floats are accepted: 3.0 gives 3, while 3.5 is refused. The
        // 9.0e15 limit lies just below 2^53, up to which a double holds every whole number
        // exactly, and it keeps the cast below in range.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15)
            Expected(pointer, "a whole number (" + std::string(what) + ")", v);
        i = static_cast<int64_t>(d);
    } else {
        Expected(pointer, "a whole number (" + std::string(what) + ")", v);
    }
    if (i < lo || i > hi)
        throw SerialError(pointer,
                          "number " + v.dump() + " is out of range for " + std::string(what));
    return i;
}

// An array's number; its place is spelled out only for a fault (a scene has many thousands).
float FloatAt(const json& array, size_t i, const std::string& pointer) {
    // The fast path builds no pointer string. Anything it does not accept goes to FloatOf, which
    // repeats the checks and throws with the full place.
    const json& v = array[i];
    if (v.is_number()) {
        const double d = v.get<double>();
        if (FitsFloat(d)) return static_cast<float>(d);
    }
    return FloatOf(v, PointerTo(pointer, i));
}

// Reads exactly N numbers into `out`, which must have room for them; a shorter or longer array is
// refused before anything is written.
template <int N>
void Floats(const json& v, const std::string& pointer, std::string_view form, float* out) {
    if (!v.is_array() || v.size() != N)
        Expected(pointer, "an array of " + std::to_string(N) + " numbers " + std::string(form), v);
    for (int i = 0; i < N; ++i) out[i] = FloatAt(v, size_t(i), pointer);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hex channels are scaled from 0..255 to 0..1, so "#FF8000" gives 1, 128/255 (about 0.502) and 0,
// with alpha left at 1. Numbers in an array are taken as they are, without clamping.
Color ColorOf(const json& v, const std::string& pointer) {
    constexpr std::string_view form = "a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"";
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Expected(pointer, form, v);
        float channels[4] = {0, 0, 0, 1};
        // Each round takes two digits after the '#'. With 7 characters the last i is 2, as 2*2+2
        // is 6; with 9 it is 3, which fills alpha.
        for (size_t i = 0; 2 * i + 2 < s.size(); ++i) {
            const int hi = HexDigit(s[2 * i + 1]), lo = HexDigit(s[2 * i + 2]);
            if (hi < 0 || lo < 0) Expected(pointer, form, v);
            channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return {channels[0], channels[1], channels[2], channels[3]};
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Expected(pointer, form, v);
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) c[i] = FloatAt(v, i, pointer);
    return {c[0], c[1], c[2], c[3]};
}

Quat QuatOf(const json& v, const std::string& pointer) {
    constexpr std::string_view form =
        "a rotation: Euler degrees [x, y, z] or {\"quat\": [x, y, z, w]}";
    if (v.is_array()) {
        if (v.size() != 3) Expected(pointer, form, v);
        float e[3];
        Floats<3>(v, pointer, "[x, y, z]", e);
        return Euler(e[0], e[1], e[2]);
    }
    // Exactly one key is allowed, so a misspelt or extra key beside "quat" is refused, not
    // ignored.
    if (!v.is_object() || v.size() != 1 || !v.contains("quat")) Expected(pointer, form, v);
    float q[4];
    const std::string at = PointerTo(pointer, "quat");
    Floats<4>(v["quat"], at, "[x, y, z, w]", q);
    // The file has w last, while the constructor takes it first.
    const Quat out(q[3], q[0], q[1], q[2]);
    // A length near zero has no direction to normalize, so it is refused. [0, 0, 0, 2] has length
    // 2 and is normalized; [0, 0, 0, 1.00005] is within 1e-4 of 1 and is kept.
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (length < 1e-6f) throw SerialError(at, "a rotation quaternion cannot be zero");
    // Near-unit values are kept bit for bit, so a dump reads back unchanged.
    return std::fabs(length - 1) > 1e-4f ? Normalize(out) : out;
}

std::vector<std::string_view> FieldNames(const FieldList& fields) {
    std::vector<std::string_view> names;
    for (const auto& e : fields.entries) names.push_back(e.name);
    return names;
}

}  // namespace

// Refuses the first key that is not in `allowed`, with near names as a hint. Keys that are allowed
// but absent are not reported, so a caller that requires one must check for it.
void CheckKeys(const json& object, std::initializer_list<std::string_view> allowed,
               std::string_view what, const std::string& pointer) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || a == key;
        if (!known)
            throw SerialError(PointerTo(pointer, key),
                              "unknown key '" + key + "' in " + std::string(what) +
                                  NearNames(key, std::vector<std::string_view>(allowed)));
    }
}

// The casts below are unchecked: `field.value` must point to a live object of exactly the type
// that `type.kind` stands for.
void FieldReader::Read(const json& v, FieldRef field, const std::string& pointer) const {
    const FieldType& type = *field.type;
    void* p = field.value;
    switch (type.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) Expected(pointer, "true or false", v);
            *static_cast<bool*>(p) = v.get<bool>();
            return;
        case FieldKind::Int:
            *static_cast<int*>(p) =
                static_cast<int>(IntegerOf(v, pointer, std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max(), "an int"));
            return;
        case FieldKind::UInt:
            // Caught before IntegerOf so that -1 is told that zero or more is expected, not just
            // that it is out of range.
            if (v.is_number() && v.get<double>() < 0)
                Expected(pointer, "a whole number of zero or more", v);
            *static_cast<uint32_t*>(p) = static_cast<uint32_t>(
                IntegerOf(v, pointer, 0, std::numeric_limits<uint32_t>::max(), "a uint"));
            return;
        case FieldKind::Float:
            *static_cast<float*>(p) = FloatOf(v, pointer);
            return;
        case FieldKind::Double: {
            // Unlike Float there is no range check, since the number is kept as a double.
            const double d = Number(v, pointer, "a number");
            *static_cast<double*>(p) = d;
            return;
        }
        case FieldKind::String:
            if (!v.is_string()) Expected(pointer, "a string", v);
            *static_cast<std::string*>(p) = v.get<std::string>();
            return;
        case FieldKind::Vec2:
            // Floats writes through the address of the first component, so the vector types must
            // hold their components side by side as floats.
            Floats<2>(v, pointer, "[x, y]", &(*static_cast<Vec2*>(p))[0]);
            return;
        case FieldKind::Vec3:
            Floats<3>(v, pointer, "[x, y, z]", &(*static_cast<Vec3*>(p))[0]);
            return;
        case FieldKind::Vec4:
            Floats<4>(v, pointer, "[x, y, z, w]", &(*static_cast<Vec4*>(p))[0]);
            return;
        case FieldKind::Quat:
            *static_cast<Quat*>(p) = QuatOf(v, pointer);
            return;
        case FieldKind::Color:
            *static_cast<Color*>(p) = ColorOf(v, pointer);
            return;
        case FieldKind::Rect: {
            float r[4];
            Floats<4>(v, pointer, "[x, y, width, height]", r);
            *static_cast<Rect*>(p) = Rect(r[0], r[1], r[2], r[3]);
            return;
        }
        case FieldKind::Enum: {
            // By name, as the files are written, or by value, as a designer may know it.
            for (const EnumEntry& e : type.enumEntries()) {
                // A value must be a JSON integer to match: 1.0 is not taken as 1 here and ends in
                // the "a name of" error below. If entries share a value or a name, the first one
                // is used.
                if ((v.is_string() && e.name == v.get_ref<const std::string&>()) ||
                    (v.is_number_integer() && v.get<int64_t>() == e.value)) {
                    type.setEnum(p, e.value);
                    return;
                }
            }
            // An unknown number gets the whole list of names with their values, as near names
            // would not help with a number.
            if (v.is_number_integer()) {
                std::string values;
                for (const EnumEntry& e : type.enumEntries())
                    values += (values.empty() ? "" : ", ") + std::string(e.name) + " = " +
                              std::to_string(e.value);
                throw SerialError(pointer, std::to_string(v.get<int64_t>()) +
                                               " is not a value of " + std::string(type.typeName) +
                                               " (" + values + ")");
            }
            if (!v.is_string()) Expected(pointer, "a name of " + std::string(type.typeName), v);
            std::vector<std::string_view> names;
            for (const EnumEntry& e : type.enumEntries()) names.push_back(e.name);
            const std::string& name = v.get_ref<const std::string&>();
            throw SerialError(pointer, "'" + name + "' is not a " + std::string(type.typeName) +
                                           NearNames(name, names));
        }
        case FieldKind::ObjectRef:
            // Null clears the reference here; every other form is left to `_references`, which
            // gets the field itself to fill in.
            if (v.is_null()) {
                type.setObject(p, nullptr);
                return;
            }
            _references.ReadReference(v, field, pointer);
            return;
        case FieldKind::List: {
            if (!v.is_array()) Expected(pointer, "an array", v);
            // The list takes the array's length before any element is read, so the address from
            // `at` is asked for after the resize, not before it.
            type.resize(p, v.size());
            for (size_t i = 0; i < v.size(); ++i)
                Read(v[i], FieldRef{type.element, type.at(p, i)}, PointerTo(pointer, i));
            return;
        }
        case FieldKind::Struct: {
            if (!v.is_object()) Expected(pointer, "an object of fields", v);
            FieldList fields;
            // Lists the struct's members with pointers into this very value, so ReadFields writes
            // straight into it.
            type.reflect(p, fields);
            ReadFields(v, fields, "this value", pointer);
            return;
        }
    }
}

// Only keys present in `object` are read, so a field the file leaves out keeps the value it had.
// Keys in `skip` are passed over without a look at their values; they are for the caller to
// handle. `owner` only serves the message for an unknown key.
void FieldReader::ReadFields(const json& object, const FieldList& fields, std::string_view owner,
                             const std::string& pointer,
                             std::initializer_list<std::string_view> skip) const {
    for (const auto& [key, value] : object.items()) {
        bool skipped = false;
        for (std::string_view s : skip) skipped = skipped || s == key;
        if (skipped) continue;
        const FieldList::Entry* entry = nullptr;
        // The search does not stop at a match, so if two entries had the same name, the last would
        // be used.
        for (const auto& e : fields.entries)
            if (e.name == key) entry = &e;
        const std::string at = PointerTo(pointer, key);
        if (!entry)
            throw SerialError(at, std::string(owner) + " has no field '" + key + "'" +
                                      NearNames(key, FieldNames(fields)));
        Read(value, entry->field, at);
    }
}

}  // namespace engine
