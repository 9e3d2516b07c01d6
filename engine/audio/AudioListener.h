#pragma once
#include "engine/core/Component.h"

namespace engine {

// Where sources are heard from: usually on the main camera. The last one enabled wins.
class AudioListener final : public Component {
    ENGINE_COMPONENT(AudioListener)
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
