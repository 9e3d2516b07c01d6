#pragma once
// The program run inside a test or benchmark: the application loop's steps before the game's
// set-up (options parsed from a command line, the world on the data folder, the trace, input and
// a headless screen), then game::SetupProgram itself, then frames of 1/60 s as --frames runs
// take them. No GoogleTest here, so benchmarks use it too.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/AppLifecycle.h"
#include "engine/app/Application.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "game/services/GameOptions.h"
#include "game/services/ProgramSetup.h"

namespace e2e {

inline std::filesystem::path ShippedAssetsFolder() {
    if (const char* dir = std::getenv("CRANEHOUSE_ASSETS"); dir && *dir) return dir;
    return std::filesystem::path(__FILE__).parent_path() / "../../../assets";
}

class InProcessProgram {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // `args` as on the command line, after the program's name; --headless, --data-dir, --trace
    // and --assets are added. Check Ready() before running frames.
    InProcessProgram(const std::filesystem::path& dataDir, const std::vector<std::string>& args)
        : _tracePath(dataDir / "trace.jsonl") {
        std::vector<std::string> line = {
            "cranehouse", "--headless", "--data-dir", dataDir,
            "--trace",    _tracePath,   "--assets",   ShippedAssetsFolder()};
        line.insert(line.end(), args.begin(), args.end());
        std::vector<const char*> argv;
        for (const std::string& word : line) argv.push_back(word.c_str());
        auto gameOptions = std::make_shared<game::GameOptions>();
        engine::AppOptions options = engine::ParseCommandLine(
            static_cast<int>(argv.size()), argv.data(), game::GameProgram(), gameOptions.get());
        if (options.exitNow) {
            _error = "the command line was refused";
            return;
        }
        world = std::make_unique<engine::World>(options.seed.value_or(1));
        world->SetDataDir(options.dataDir);
        world->Log().SetStderrLevel(engine::LogType::Exception);
        world->Log().OnMessage().Add([this](const engine::LogMessage& m) { log.push_back(m); });
        app = &world->AddModule<engine::Application>(options, gameOptions);
        engine::Trace& trace = world->AddModule<engine::Trace>();
        if (!trace.Open(_tracePath)) {
            _error = "the trace file cannot be written";
            return;
        }
        world->OnSceneActivated().Add([&trace](engine::Scene& scene) {
            trace.Write("scene_loaded", {{"scene", scene.Name()}});
        });
        world->Module<engine::Input>();
        world->AddModule<engine::AppLifecycle>();
        engine::RegisterRenderComponents(*world);
        world->Module<engine::Graphics>().SetScreenSize(
            {options.windowWidth, options.windowHeight});
        if (engine::Result<void> ready = game::SetupProgram(*world, *app); !ready)
            _error = ready.ErrorMessage();
        _traceIn.open(_tracePath);
    }

    ~InProcessProgram() { world.reset(); }  // the log listener writes into this object
    InProcessProgram(const InProcessProgram&) = delete;
    InProcessProgram& operator=(const InProcessProgram&) = delete;

    bool Ready() const { return _error.empty(); }
    const std::string& Error() const { return _error; }

    // One frame; the trace lines it wrote are appended to `events`.
    void Frame() {
        world->Step(kFrame);
        ReadTrace();
    }
    // Frames until `done` holds after one (true), or `maxFrames` have run (false).
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    // Frames up to the one that shows the tap-to-start page; false when it does not come.
    bool ReachFirstScreen(int maxFrames = 600) {
        return RunUntil(Until("page_shown", "page", "TapToStart"), maxFrames);
    }

    // Traced events with this name, and optionally this field value.
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& event : events)
            if (event["event"] == name) found.push_back(event);
        return found;
    }
    bool Traced(const std::string& name, const std::string& field, const nlohmann::json& value,
                size_t from = 0) const {
        for (size_t i = from; i < events.size(); ++i)
            if (events[i]["event"] == name && events[i].value(field, nlohmann::json()) == value)
                return true;
        return false;
    }
    // A predicate for RunUntil: the event has been traced since the call.
    std::function<bool()> Until(const std::string& name, const std::string& field,
                                const nlohmann::json& value) const {
        const size_t from = events.size();
        return [this, name, field, value, from] { return Traced(name, field, value, from); };
    }

    std::vector<std::string> Problems() const {
        std::vector<std::string> found;
        for (const engine::LogMessage& m : log)
            if (m.type != engine::LogType::Info) found.push_back(m.text);
        return found;
    }

    std::unique_ptr<engine::World> world;
    engine::Application* app = nullptr;
    std::vector<nlohmann::json> events;
    std::vector<engine::LogMessage> log;

    // Appends the trace lines written since the last read to `events` (Frame() does it too).
    void ReadTrace() {
        std::string line;
        while (std::getline(_traceIn, line)) events.push_back(nlohmann::json::parse(line));
        _traceIn.clear();  // at the end of what is written so far: read on from here next time
    }

private:

    std::filesystem::path _tracePath;
    std::string _error;
    std::ifstream _traceIn;
};

}  // namespace e2e
