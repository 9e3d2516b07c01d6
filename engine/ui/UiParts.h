#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>

namespace engine {

class CanvasGroup;
class Component;
struct ComponentType;
class Graphic;
class LayoutGroup;
class Mask;
class SceneObject;
class Selectable;

// The UI components of one object (the first of each kind), enabled or not.
struct UiParts {
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    Mask* mask = nullptr;
    Selectable* selectable = nullptr;
    LayoutGroup* layout = nullptr;
};

// Finds UI parts for the per-frame walks. What a component is follows from its concrete type,
// so each type is asked once (by dynamic_cast) and remembered; a walk then costs a pointer
// lookup per component.
class UiPartFinder {
public:
    UiParts Find(const SceneObject& object);

private:
    uint8_t RoleOf(Component& component);
    // The types met lately, by address, in front of all the types met so far.
    struct Recent {
        const ComponentType* type = nullptr;
        uint8_t role = 0;
    };
    std::array<Recent, 64> _recent{};
    std::unordered_map<const ComponentType*, uint8_t> _roles;
};

}  // namespace engine
