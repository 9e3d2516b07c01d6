/*
 * Builds a template object with a source and a stream, fills a pool with copies of it and hands
 * them out through builders. A stream's way back is a completion callback added as it is handed
 * out, so the pool gets it when the sound ends or is stopped.
 */
#include "framework/audio/AudioStreamManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "framework/audio/AudioLog.h"
#include "framework/pooling/PoolableElement.h"
#include "framework/util/ServiceInstance.h"

namespace dravent {

namespace {
AudioStreamManager* gInstance = nullptr;
}

IAudioStreamManager* AudioStreamManager::Instance() {
    return gInstance;
}

void AudioStreamManager::OnCreate() {
    // An instance that fails the claim stops here, before it creates a template or a pool of its
    // own.
    if (!ServiceInstance::Claim(gInstance, *this)) return;
    engine::World& world = GetWorld();

    // Copies inherit the template's flat, unattenuated source.
    engine::SceneObject& streamTemplate = world.CreateObject("AudioStream");
    auto& source = streamTemplate.AddComponent<engine::AudioSource>();
    source.SetSpatialBlend(0);
    source.SetMinDistance(kFlatDistance);
    source.SetMaxDistance(kFlatDistance);
    AudioStream::CreateFromSource(source);
    // The pool copies from the template whenever it grows, so it must survive scene loads too.
    world.KeepAcrossScenes(streamTemplate);

    Pool& pool = Pool::Create(world, &streamTemplate, kInitialStreams, std::string(kPoolName));
    world.KeepAcrossScenes(pool.Owner());
    _audioStreamPool = &pool;
}

void AudioStreamManager::OnDestroy() {
    ServiceInstance::Release(gInstance, *this);
}

AudioStream::Builder AudioStreamManager::GetStreamBuilder() {
    Pool* pool = _audioStreamPool.Get();
    AudioStream* stream = pool ? pool->Get<AudioStream>() : nullptr;
    if (!stream) {
        AudioLog(engine::LogType::Error,
                 Owner().Name() +
                     ": AudioStreamManager::GetStreamBuilder: the stream pool is gone or its "
                     "copies have no AudioStream; nothing will play");
        return {};
    }
    // The builder must come first: its constructor resets the stream and would clear the callback
    // added below.
    AudioStream::Builder builder(stream);
    engine::Ref<PoolableElement> element(stream->Owner().GetComponent<PoolableElement>());
    // Holds a checked reference, so a copy destroyed before its sound completes is skipped.
    stream->SetOnComplete([element] {
        if (element) element->Return();
    });
    return builder;
}

}  // namespace dravent
