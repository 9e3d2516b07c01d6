#pragma once
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"

namespace engine {

// Turns the JSON form of a reference ({"ref"}, {"asset"}, {"make"}) into an object for an
// ObjectRef field. Each reading context (a scene file, an asset file) supplies its own.
class ReferenceReader {
public:
    virtual ~ReferenceReader() = default;
    // `value` is never null here. Stores into `field` now or once the file is built; throws
    // SerialError when the value names nothing usable.
    virtual void ReadReference(const nlohmann::json& value, FieldRef field,
                               const std::string& pointer) = 0;
};

// Reads JSON values into reflected fields, by field kind. Every fault throws SerialError with
// the JSON pointer of the value and what was expected.
class FieldReader {
public:
    explicit FieldReader(ReferenceReader& references) : _references(references) {}

    void Read(const nlohmann::json& value, FieldRef field, const std::string& pointer) const;
    // The keys of a JSON object into the fields of the same names; `owner` names the type in
    // messages. Keys in `skip` belong to the caller.
    void ReadFields(const nlohmann::json& object, const FieldList& fields, std::string_view owner,
                    const std::string& pointer,
                    std::initializer_list<std::string_view> skip = {}) const;

private:
    ReferenceReader& _references;
};

// Fails with the key that is not one of `allowed`, naming near ones.
void CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
               std::string_view what, const std::string& pointer);

}  // namespace engine
