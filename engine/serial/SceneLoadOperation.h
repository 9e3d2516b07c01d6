#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/core/WorkerThread.h"

namespace engine {

class Scene;
class TreeBuilder;

// A scene loading in the background, from AssetDatabase::LoadSceneAsync. The file is parsed on a
// worker thread; its objects are built on the main thread a few per frame; the frame in which
// the build completes hands the scene to the world, which activates it at that frame's end.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName);
    ~SceneLoadOperation();
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    const std::string& SceneName() const { return _sceneName; }
    // 0 while the file is parsed, then rising with the objects built; 1 once handed to the world.
    float Progress() const { return _progress; }
    // Handed to the world, failed or cancelled.
    bool IsDone() const { return _state == State::Done; }
    // Once done: success, or what went wrong (file and place).
    const Result<void>& Outcome() const { return _outcome; }
    // Stops the load; the scene is not activated. Nothing happens once it is done.
    void Cancel();

private:
    friend class AssetDatabase;
    enum class State { Parsing, Building, Done };

    void Finish(Result<void> outcome);

    std::string _sceneName;
    State _state = State::Parsing;
    float _progress = 0;
    Result<void> _outcome;

    uint64_t _startFrame = 0;
    std::optional<Result<nlohmann::json>> _sceneJson;
    std::map<std::string, Result<nlohmann::json>, std::less<>> _templateJson;

    std::unique_ptr<Scene> _scene;
    std::unique_ptr<TreeBuilder> _builder;

    // Writes the parse results until it has ended; they are the main thread's after that. Last,
    // so that it is waited for before what it writes goes.
    WorkerThread _worker;
};

}  // namespace engine
