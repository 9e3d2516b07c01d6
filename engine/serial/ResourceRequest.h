#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Result.h"

namespace engine {

// A resource asked for by name with AssetDatabase::LoadAsync<T>: loaded on the main thread in the
// next frame's update, so the asker can poll it like a scene load.
class ResourceRequest {
public:
    ResourceRequest(std::string name, std::function<Result<Ref<Object>>()> load)
        : _name(std::move(name)), _load(std::move(load)) {}

    const std::string& Name() const { return _name; }
    bool IsDone() const { return _done; }
    float Progress() const { return _done ? 1.0f : 0.0f; }
    const Result<void>& Outcome() const { return _outcome; }
    // The loaded resource once done; nullptr before, on failure, or once it has been destroyed.
    template <class T>
    T* Get() const {
        return dynamic_cast<T*>(_object.Get());
    }

    // The database's side: runs the load once.
    void Complete() {
        if (_done) return;
        auto loaded = _load();
        if (loaded)
            _object = loaded.Value();
        else
            _outcome = loaded.GetError();
        _done = true;
        _load = nullptr;
    }

private:
    std::string _name;
    std::function<Result<Ref<Object>>()> _load;
    Ref<Object> _object;
    Result<void> _outcome;
    bool _done = false;
};

}  // namespace engine
