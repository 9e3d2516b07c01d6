// A browser loads its GL with the page: nothing to load ahead.
#include "engine/render/DriverWarmUp.h"

namespace engine {

std::shared_ptr<DriverWarmUp> DriverWarmUp::Start() {
    return nullptr;
}
DriverWarmUp::~DriverWarmUp() = default;
void DriverWarmUp::Wait() {}
bool DriverWarmUp::SoftwareDriver() {
    return false;
}

}  // namespace engine
