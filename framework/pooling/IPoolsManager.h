#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace dravent {

// Several pools in one place, keyed by the type string each template declares (ITypedElement).
class IPoolsManager {
public:
    virtual ~IPoolsManager() = default;

    virtual std::vector<std::string> AvailableTypeStrings() const = 0;
    // nullptr (and an error in the log) for a type string with no pool.
    virtual engine::SceneObject* Get(std::string_view typeAsString) = 0;
    template <class T>
    T* Get(std::string_view typeAsString) {
        engine::SceneObject* copy = Get(typeAsString);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    // The key is the string form of `type`: an enumeration member's name, or the text itself.
    template <class T, class TType>
    T* Get(const TType& type) {
        engine::SceneObject* copy = Get(std::string_view(KeyOf(type)));
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    virtual const engine::SceneObject* GetTemplate(std::string_view typeAsString) const = 0;
    virtual bool Remove(engine::SceneObject* sceneObject) = 0;
    virtual void RemoveAll() = 0;
    virtual bool Return(engine::SceneObject* sceneObject) = 0;
    virtual void ReturnAll() = 0;

protected:
    template <class TType>
    static std::string KeyOf(const TType& type) {
        if constexpr (std::is_enum_v<TType>)
            return std::string(engine::EnumToString(type));
        else
            return std::string(type);
    }
};

}  // namespace dravent
