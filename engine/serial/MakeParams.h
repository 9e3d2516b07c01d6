#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/serial/SerialError.h"

namespace engine {

class FieldReader;

// The parameters of an inline asset in a file, {"make": "box", "size": [1, 2, 1]}, as a maker
// sees them. Reading a parameter of the wrong form, or a file naming a parameter the maker never
// asked for, fails the load with the parameter's place in the file.
class MakeParams {
public:
    MakeParams(const nlohmann::json& recipe, std::string pointer, const FieldReader& reader);

    const std::string& Kind() const { return _kind; }
    // Reads an optional parameter into `out` (any reflected field type); false when the file
    // does not give it or its value is wrong (the load then fails).
    template <class T>
    bool Read(std::string_view name, T& out) {
        return ReadField(name, FieldRef{&FieldTypeOf<T>(), &out});
    }
    bool Has(std::string_view name) const;
    // The maker's own complaint ("size must be positive"), about one parameter or, with an
    // empty name, the whole asset.
    void Fail(std::string_view name, std::string message);
    bool Failed() const { return _error.has_value(); }

    // Called once the maker is done: throws the first fault, or one for a parameter nobody read.
    void Finish() const;

private:
    bool ReadField(std::string_view name, FieldRef field);

    const nlohmann::json& _recipe;
    std::string _pointer;
    const FieldReader& _reader;
    std::string _kind;
    std::vector<std::string> _asked;
    std::optional<SerialError> _error;
};

}  // namespace engine
