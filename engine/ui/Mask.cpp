/*
 * Hands the mask's one setting to a field visitor by name.
 */
#include "engine/ui/Mask.h"

namespace engine {

void Mask::Reflect(FieldVisitor& v) {
    Field(v, "showMaskGraphic", _showMaskGraphic);
}

}  // namespace engine
