/*
 * Maps small float structs to JSON objects through tables instead of one hand-written converter
 * per type. A Layout lists a type's field names with pointers to its members; Serializer loops
 * over it to write, and to read through Read, which checks each number. The adl_serializer
 * specializations at the end tie each type to its table, where nlohmann-json finds them by itself.
 * Failures are thrown as the library's own exceptions, which JsonConverter turns into errors.
 */
#pragma once
// nlohmann-json conversions for the engine's math value types, as objects:
// Vec2/Vec3/Vec4 {"x","y"[,"z"[,"w"]]}, Quat {"x","y","z","w"}, Color {"r","g","b","a"},
// Rect {"x","y","width","height"}. Reading insists on every field being a number that fits a
// float, and names the field that is not.
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Rect.h"

namespace engine::json_fields {

// Pairs a JSON key with the member it stands for, so `value.*member` reaches the float without
// naming it.
template <class T>
struct Field {
    const char* name;
    float T::*member;
};

template <class T, size_t N>
struct Layout {
    // Serves only the error messages.
    const char* type;
    std::array<Field<T>, N> fields;
};

// The keys are the stored format: renaming one makes text written before fail as missing that
// field. Serializer takes these tables by reference as template arguments, which needs objects
// with static storage.
inline constexpr Layout<Vec2, 2> kVec2{"Vec2", {{{"x", &Vec2::x}, {"y", &Vec2::y}}}};
inline constexpr Layout<Vec3, 3> kVec3{"Vec3",
                                       {{{"x", &Vec3::x}, {"y", &Vec3::y}, {"z", &Vec3::z}}}};
inline constexpr Layout<Vec4, 4> kVec4{
    "Vec4", {{{"x", &Vec4::x}, {"y", &Vec4::y}, {"z", &Vec4::z}, {"w", &Vec4::w}}}};
inline constexpr Layout<Quat, 4> kQuat{
    "Quat", {{{"x", &Quat::x}, {"y", &Quat::y}, {"z", &Quat::z}, {"w", &Quat::w}}}};
inline constexpr Layout<Color, 4> kColor{
    "Color", {{{"r", &Color::r}, {"g", &Color::g}, {"b", &Color::b}, {"a", &Color::a}}}};
inline constexpr Layout<Rect, 4> kRect{
    "Rect",
    {{{"x", &Rect::x}, {"y", &Rect::y}, {"width", &Rect::width}, {"height", &Rect::height}}}};

template <class Json>
float Read(const Json& json, const char* type, const char* field) {
    // Uses find because operator[] on a const object is undefined for a missing key.
    const auto it = json.find(field);
    if (it == json.end())
        throw Json::out_of_range::create(
            403, std::string(type) + " is missing the field \"" + field + "\"", &json);
    if (!it->is_number())
        throw Json::type_error::create(302,
                                       std::string(type) + " field \"" + field +
                                           "\" must be a number, but is " + it->type_name(),
                                       &json);
    // Read as a double so the range can be checked before narrowing: 1e39 fits a double but
    // exceeds FLT_MAX, about 3.4e38, and is refused.
    const double value = it->template get<double>();
    if (std::fabs(value) > FLT_MAX)
        throw Json::out_of_range::create(
            406, std::string(type) + " field \"" + field + "\" is too large for a float", &json);
    return static_cast<float>(value);
}

// An object with one number per float member.
template <class T, const auto& kLayout>
struct Serializer {
    template <class Json>
    static void to_json(Json& json, const T& value) {
        json = Json::object();
        for (const auto& field : kLayout.fields) json[field.name] = value.*field.member;
    }
    template <class Json>
    static void from_json(const Json& json, T& value) {
        if (!json.is_object())
            throw Json::type_error::create(
                302,
                std::string(kLayout.type) + " must be a JSON object, but is " + json.type_name(),
                &json);
        // Members are set one by one, so a bad later field throws with the earlier ones already
        // changed.
        for (const auto& field : kLayout.fields)
            value.*field.member = Read(json, kLayout.type, field.name);
    }
};

}  // namespace engine::json_fields

namespace nlohmann {

template <>
struct adl_serializer<engine::Vec2>
    : engine::json_fields::Serializer<engine::Vec2, engine::json_fields::kVec2> {};
template <>
struct adl_serializer<engine::Vec3>
    : engine::json_fields::Serializer<engine::Vec3, engine::json_fields::kVec3> {};
template <>
struct adl_serializer<engine::Vec4>
    : engine::json_fields::Serializer<engine::Vec4, engine::json_fields::kVec4> {};
template <>
struct adl_serializer<engine::Quat>
    : engine::json_fields::Serializer<engine::Quat, engine::json_fields::kQuat> {};
template <>
struct adl_serializer<engine::Color>
    : engine::json_fields::Serializer<engine::Color, engine::json_fields::kColor> {};
template <>
struct adl_serializer<engine::Rect>
    : engine::json_fields::Serializer<engine::Rect, engine::json_fields::kRect> {};

}  // namespace nlohmann
