#include "engine/render/DriverWarmUp.h"

#include "engine/render/EglContextBackend.h"

namespace engine {

std::shared_ptr<DriverWarmUp> DriverWarmUp::Start() {
    std::shared_ptr<DriverWarmUp> warmUp(new DriverWarmUp());
    // The surfaceless display loads the same driver that SDL's windows and offscreen surfaces
    // use, and stays up for the process's surfaceless contexts.
    DriverWarmUp* self = warmUp.get();  // the thread ends before the object
    warmUp->_thread = WorkerThread([self] {
        if (auto driver = EglContextBackend::InitializeDisplay()) self->_driver = driver.Value();
    });
    return warmUp;
}

DriverWarmUp::~DriverWarmUp() {
    Wait();
}

void DriverWarmUp::Wait() {
    _thread.Wait();
}

bool DriverWarmUp::SoftwareDriver() {
    Wait();
    return _driver == "swrast" || _driver == "kms_swrast";
}

}  // namespace engine
