#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "framework/audio/IAudioStreamManager.h"
#include "framework/pooling/Pool.h"

namespace dravent {

// The pool of reusable streams ("Pool_AudioStreams", ten copies up front, growing on demand)
// and the builders that take from it. One per run, kept across scene loads; a second one
// removes itself.
class AudioStreamManager final : public engine::Component, public IAudioStreamManager {
    ENGINE_COMPONENT(AudioStreamManager)
public:
    static constexpr std::string_view kPoolName = "Pool_AudioStreams";
    static constexpr int kInitialStreams = 10;
    // Half the largest finite float: a range no listener leaves.
    static constexpr float kFlatDistance = 1.7014117e38f;

    // The running manager, or nullptr.
    static IAudioStreamManager* Instance();

    // A builder of a reset stream from the pool; its first completion callback gives the
    // stream back, so callbacks added later find it reset.
    AudioStream::Builder GetStreamBuilder() override;

    Pool* StreamPool() const { return _audioStreamPool.Get(); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<Pool> _audioStreamPool;
};

}  // namespace dravent
