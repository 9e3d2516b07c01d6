#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"

namespace engine {

// Says how a dump refers to an object that a reference field points to.
class ObjectNamer {
public:
    virtual ~ObjectNamer() = default;
    virtual nlohmann::ordered_json Name(const Object& object) const = 0;
};

// Writes reflected fields as the JSON that FieldReader reads back to the same values.
class FieldWriter {
public:
    explicit FieldWriter(const ObjectNamer& namer) : _namer(namer) {}

    nlohmann::ordered_json Write(FieldRef field) const;
    nlohmann::ordered_json WriteFields(const FieldList& fields) const;

private:
    const ObjectNamer& _namer;
};

// The value a float prints as in its shortest exact form (0.1f as 0.1, not 0.10000000149).
double ShortFloat(float value);
// [x, y, z] Euler degrees when they give back exactly this rotation, else {"quat": [x, y, z, w]}.
nlohmann::ordered_json RotationJson(const Quat& rotation);

}  // namespace engine
