#pragma once
#include <cmath>
#include <concepts>
#include <cstring>
#include <type_traits>

#include "engine/math/Math.h"

namespace engine {

// The value types a tween can animate.
template <class V>
concept Tweenable = std::same_as<V, float> || std::same_as<V, Vec2> || std::same_as<V, Vec3> ||
    std::same_as<V, Vec4> || std::same_as<V, Quat> || std::same_as<V, Color>;

// Room for any tweenable value, so that one tween record serves all of them. Held as one SIMD
// register (a compiler vector), so that it reaches a setter without a trip through memory.
struct TweenValue {
    using Lanes = float __attribute__((vector_size(16)));
    Lanes v = {0, 0, 0, 0};

    template <Tweenable V>
    static TweenValue Of(const V& value) {
        static_assert(sizeof(V) <= sizeof(v) && std::is_trivially_copyable_v<V>);
        TweenValue out;
        if constexpr (std::is_same_v<V, float>)
            out.v = Lanes{value, 0, 0, 0};  // built in a register, not through memory
        else
            std::memcpy(&out.v, &value, sizeof(V));
        return out;
    }
    template <Tweenable V>
    V As() const {
        V value;
        std::memcpy(static_cast<void*>(&value), &v, sizeof(V));
        return value;
    }
    Vec3 AsVec3() const { return {v[0], v[1], v[2]}; }
    static TweenValue OfVec3(const Vec3& p) {
        TweenValue out;
        out.v = Lanes{p.x, p.y, p.z, 0};
        return out;
    }
    Quat AsQuat() const { return As<Quat>(); }
    static TweenValue OfQuat(const Quat& q) { return Of<Quat>(q); }

    bool IsFinite() const {
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(v[i])) return false;
        return true;
    }
};

}  // namespace engine
