#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "framework/log/ILogManager.h"

namespace dravent {

// The log service: owns the default and the editor logger. The first one made stays in charge;
// a second destroys its own object at the end of the frame.
class LogManager : public engine::Component, public ILogManager {
    ENGINE_COMPONENT(LogManager)
public:
    static ILogManager* Instance() { return _instance; }

    bool ThrowAllLogsToUI() const { return _throwAllLogsToUI; }
    void SetThrowAllLogsToUI(bool value) { _throwAllLogsToUI = value; }

    // nullptr until the creation hook has run.
    ILogger* DefaultLogger() override { return _defaultLogger.get(); }
    ILogger* EditorLogger() override { return _editorLogger.get(); }

    void Reflect(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    static LogManager* _instance;

    bool _throwAllLogsToUI = false;
    std::unique_ptr<ILogger> _defaultLogger;
    std::unique_ptr<ILogger> _editorLogger;
};

}  // namespace dravent
