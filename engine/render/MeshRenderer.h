#pragma once
#include "engine/render/RenderComponent.h"

namespace engine {

// Draws its object's MeshFilter mesh: submesh i with material slot i.
class MeshRenderer final : public RenderComponent {
    ENGINE_COMPONENT(MeshRenderer)
public:
    void Gather(DrawList& list) override;
    void CopyDataFrom(const MeshRenderer& from, const ObjectRemap& remap) {
        RenderComponent::CopyDataFrom(from, remap);
    }
};

}  // namespace engine
