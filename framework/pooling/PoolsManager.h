#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "framework/pooling/IPoolsManager.h"
#include "framework/pooling/Pool.h"

namespace dravent {

// Makes one pool per listed template in its creation hook and routes calls by type string.
// Its own object must have no children; the pools are root objects named "Pool".
class PoolsManager : public engine::Component, public IPoolsManager {
    ENGINE_COMPONENT(PoolsManager)
public:
    static constexpr int kDefaultInitialCountPerType = 4;

    void Reflect(engine::FieldVisitor& v) override;
    void OnCreate() override;

    std::vector<engine::Ref<engine::SceneObject>>& TemplatesForPooling() {
        return _templatesForPooling;
    }
    int InitialCountPerType() const { return _initialCountPerType; }

    using IPoolsManager::Get;
    std::vector<std::string> AvailableTypeStrings() const override;
    engine::SceneObject* Get(std::string_view typeAsString) override;
    const engine::SceneObject* GetTemplate(std::string_view typeAsString) const override;
    bool Remove(engine::SceneObject* sceneObject) override;
    void RemoveAll() override;
    bool Return(engine::SceneObject* sceneObject) override;
    void ReturnAll() override;

private:
    const engine::Ref<Pool>* FindEntry(std::string_view typeAsString) const;
    Pool* FindPool(std::string_view typeAsString) const;
    Pool* PoolOf(engine::SceneObject* sceneObject) const;
    void Error(const std::string& text) const;

    std::vector<engine::Ref<engine::SceneObject>> _templatesForPooling;
    int _initialCountPerType = kDefaultInitialCountPerType;
    // In the order of the templates; few entries, so a plain list.
    std::vector<std::pair<std::string, engine::Ref<Pool>>> _pools;
};

}  // namespace dravent
