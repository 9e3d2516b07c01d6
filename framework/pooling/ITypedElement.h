#pragma once
#include <string>

namespace dravent {

// Put on a template (as a component) to give the pools manager its key.
class ITypedElement {
public:
    virtual ~ITypedElement() = default;
    virtual std::string TypeAsString() const = 0;
};

}  // namespace dravent
