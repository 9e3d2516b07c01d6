#pragma once
#include <memory>

namespace engine {

class GraphicsContext;

// Which context holds a resource's GL names. Names are only valid in the context that made
// them and vanish with it; this tells a resource whether to re-create its names for another
// context and whether there is anything left to delete.
class GpuOwner {
public:
    // True when the names were made in `context` and it is still alive.
    bool IsIn(const GraphicsContext& context) const;
    bool HasNames() const { return !_link.expired(); }
    void Adopt(const GraphicsContext& context);
    // Makes the owning context current and forgets it; true when the caller must delete its
    // names now, false when they died with their context (or never existed).
    bool Release();

private:
    std::weak_ptr<GraphicsContext* const> _link;
};

}  // namespace engine
