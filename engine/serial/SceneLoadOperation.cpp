/*
 * Ends a scene load: Cancel and Finish record the outcome and free the builder and scene.
 */
#include "engine/serial/SceneLoadOperation.h"

#include "engine/core/Scene.h"
#include "engine/serial/TreeBuilder.h"

namespace engine {

SceneLoadOperation::SceneLoadOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}

// Defined here because the unique_ptr members need Scene and TreeBuilder to be complete types to
// delete them.
SceneLoadOperation::~SceneLoadOperation() = default;

void SceneLoadOperation::Cancel() {
    if (_state == State::Done) return;
    Finish(Result<void>::Fail("loading scene '" + _sceneName + "' was cancelled"));
}

void SceneLoadOperation::Finish(Result<void> outcome) {
    _state = State::Done;
    _outcome = std::move(outcome);
    if (_outcome) _progress = 1;
    // The builder points into the scene: it goes first.
    _builder.reset();
    _scene.reset();
}

}  // namespace engine
