#pragma once
#include <string>
#include <utility>

namespace engine {

// A fault in a file, thrown inside the serial module only and turned into a Result at its public
// edge. `pointer` is the JSON pointer of the offending value ("" for the whole document).
struct SerialError {
    std::string pointer;
    std::string text;
    SerialError(std::string pointer_, std::string text_)
        : pointer(std::move(pointer_)), text(std::move(text_)) {}
};

}  // namespace engine
