#pragma once

namespace engine {
class Component;
}

namespace dravent {

// Everything the start-up brings up: started once, then polled once per frame until loaded.
class ILoadableService {
public:
    virtual ~ILoadableService() = default;
    // `caller` is a live component on which the service may run routines of its own.
    virtual void StartLoad(engine::Component& caller) = 0;
    virtual bool IsLoaded() = 0;
};

}  // namespace dravent
