/*
 * Gathers the first component of each UI kind on an object in one pass over its components. Find
 * asks RoleOf for a set of role bits, which comes from a small table indexed by type address, then
 * from the map, and only for a type not met before from dynamic_cast.
 */
#include "engine/ui/UiParts.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
// One bit per role, so a single type can fill several parts at once.
enum Role : uint8_t {
    kGraphic = 1 << 0,
    kGroup = 1 << 1,
    kMask = 1 << 2,
    kSelectable = 1 << 3,
    kLayout = 1 << 4,
};
}  // namespace

uint8_t UiPartFinder::RoleOf(Component& component) {
    const ComponentType* type = &component.Type();
    // Types can share a slot: addresses 0x1000 and 0x1400 both give 0. The full address is
    // compared next, so a clash costs a map lookup, not a wrong role.
    Recent& recent = _recent[(reinterpret_cast<uintptr_t>(type) >> 4) % _recent.size()];
    if (recent.type == type) return recent.role;
    if (auto known = _roles.find(type); known != _roles.end()) {
        recent = {type, known->second};
        return known->second;
    }
    uint8_t role = 0;
    if (dynamic_cast<Graphic*>(&component)) role |= kGraphic;
    if (dynamic_cast<CanvasGroup*>(&component)) role |= kGroup;
    if (dynamic_cast<Mask*>(&component)) role |= kMask;
    if (dynamic_cast<Selectable*>(&component)) role |= kSelectable;
    if (dynamic_cast<LayoutGroup*>(&component)) role |= kLayout;
    // A role of 0 is remembered too, so components outside the UI are not cast again.
    _roles.emplace(type, role);
    recent = {type, role};
    return role;
}

UiParts UiPartFinder::Find(const SceneObject& object) {
    UiParts parts;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        const uint8_t role = RoleOf(c);
        if (!role) continue;
        // The roles were checked with dynamic_cast; static_cast is the same cast, known safe.
        if ((role & kGraphic) && !parts.graphic) parts.graphic = static_cast<Graphic*>(&c);
        if ((role & kGroup) && !parts.group) parts.group = static_cast<CanvasGroup*>(&c);
        if ((role & kMask) && !parts.mask) parts.mask = static_cast<Mask*>(&c);
        if ((role & kSelectable) && !parts.selectable) {
            parts.selectable = static_cast<Selectable*>(&c);
        }
        if ((role & kLayout) && !parts.layout) parts.layout = static_cast<LayoutGroup*>(&c);
    }
    return parts;
}

}  // namespace engine
