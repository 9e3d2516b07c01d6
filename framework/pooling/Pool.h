#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "framework/pooling/IPool.h"

namespace engine {
class World;
}

namespace dravent {

// Copies of one template, kept as inactive children of the pool's object and switched on and off
// instead of being created and destroyed. Idle copies are reused last-returned first; when all
// are out the pool grows by one.
class Pool : public engine::Component, public IPool {
    ENGINE_COMPONENT(Pool)
public:
    // A new root object `name` with a pool of `initialCount` copies of the template, in the
    // current world. The caller keeps it across scene loads if it needs to.
    static Pool* Create(const engine::SceneObject* templateObject, int initialCount,
                        std::string name);
    static Pool& Create(engine::World& world, const engine::SceneObject* templateObject,
                        int initialCount, std::string name);

    const engine::SceneObject* Template() const { return _template.Get(); }
    int InitialCount() const { return _initialCount; }

    void Reflect(engine::FieldVisitor& v) override;
    // A pool placed in a scene with its template and count fills itself here.
    void OnCreate() override;

    // Makes copies until the pool holds at least the initial count.
    void InitializeItems();

    using IPool::Get;
    engine::SceneObject* Get() override;
    bool Return(engine::SceneObject* sceneObject) override;
    void ReturnAll() override;
    bool Remove(engine::SceneObject* sceneObject) override;
    void RemoveAll() override;

    size_t Count() const { return _allItemsList.size(); }
    size_t ActiveCount() const { return _activeItemsList.size(); }
    size_t InactiveCount() const { return _inactiveItemsList.size(); }

private:
    using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

    engine::SceneObject* GetTemplateInstance(bool activeAfterAdding);
    // Copies destroyed by other code leave empty handles behind; drop them.
    void ForgetDestroyed();

    engine::Ref<engine::SceneObject> _template;
    int _initialCount = 0;
    ObjectList _allItemsList;
    ObjectList _activeItemsList;
    ObjectList _inactiveItemsList;
};

}  // namespace dravent
