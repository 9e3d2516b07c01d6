/*
 * Follows the owning context through a weak link, so names whose context has died are recognised
 * without touching that context.
 */
#include "engine/render/GpuOwner.h"

#include "engine/render/GraphicsContext.h"

namespace engine {

bool GpuOwner::IsIn(const GraphicsContext& context) const {
    auto link = _link.lock();
    return link && *link == &context;
}

void GpuOwner::Adopt(const GraphicsContext& context) {
    _link = context.Link();
}

bool GpuOwner::Release() {
    auto link = _link.lock();
    _link.reset();
    if (!link) return false;
    (*link)->MakeCurrent();
    return true;
}

}  // namespace engine
