#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/pooling/IPool.h"
#include "framework/pooling/IPoolable.h"

namespace dravent {

// Added by a pool to each of its copies, so that a copy can give itself back and the copy's
// other components hear when it is handed out or taken back.
class PoolableElement : public engine::Component, public IPoolable {
    ENGINE_COMPONENT(PoolableElement)
public:
    // The owning pool; nullptr once it is gone.
    IPool* Pool() const;
    // The pool must itself be an engine object (a component), so that its loss is seen.
    void SetPool(IPool* pool);

    engine::Event<>& OnActivatedEvent() { return _onActivatedEvent; }
    engine::Event<>& OnDeactivatedEvent() { return _onDeactivatedEvent; }

    bool Return() override;
    bool Remove() override;
    void OnActivated_() override { _onActivatedEvent.Raise(); }
    void OnDeactivated_() override { _onDeactivatedEvent.Raise(); }

private:
    engine::Ref<engine::Object> _pool;
    engine::Event<> _onActivatedEvent;
    engine::Event<> _onDeactivatedEvent;
};

}  // namespace dravent
