#pragma once
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace dravent {

// One value and one change event. Every write notifies, even of the value already held: an owner
// that wants only real changes compares first. A component may hold one as a scene-set field.
template <class T>
class TrackedValue {
public:
    TrackedValue() = default;

    const T& Value() const { return _value; }
    void SetValue(T value) {
        _value = std::move(value);
        if (_onValueChanged.Empty()) return;
        // A copy: a listener that writes again must not change what the rest of this
        // notification is told.
        const T written = _value;
        _onValueChanged.Raise(written);
    }

    engine::Event<const T&>& OnValueChanged() { return _onValueChanged; }

    void Reflect(engine::FieldVisitor& v) { engine::Field(v, "_value", _value); }

private:
    T _value{};
    engine::Event<const T&> _onValueChanged;
};

}  // namespace dravent
