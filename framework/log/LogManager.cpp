/*
 * Claims the single log service slot, then builds both loggers for the world, and gives the slot
 * up on destruction.
 */
#include "framework/log/LogManager.h"

#include "engine/core/World.h"
#include "framework/log/DefaultLogger.h"
#include "framework/log/EditorOnlyLogger.h"
#include "framework/util/ServiceInstance.h"

namespace dravent {

LogManager* LogManager::_instance = nullptr;

void LogManager::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "ThrowAllLogsToUI", _throwAllLogsToUI);
}

void LogManager::OnCreate() {
    // A manager that loses the claim leaves with both loggers still null, so its accessors return
    // nullptr.
    if (!ServiceInstance::Claim(_instance, *this)) return;
    engine::World& world = GetWorld();
    _defaultLogger = std::make_unique<dravent::DefaultLogger>(world.Log());
    _editorLogger = std::make_unique<EditorOnlyLogger>(world);
}

void LogManager::OnDestroy() {
    ServiceInstance::Release(_instance, *this);
}

}  // namespace dravent
