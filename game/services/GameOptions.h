#pragma once
#include <optional>
#include <string>

#include "engine/app/AppOptions.h"

namespace CLI {
class Option;
}
namespace engine {
class Application;
}

namespace game {

// The game's name, window title and assets variable, for the application.
engine::ProgramInfo GameProgram();

// The game's own command-line options, registered with the application beside the engine's.
class GameOptions final : public engine::OptionsExtension {
public:
    bool autoplay = false;
    bool testMode = false;
    bool adsEnabled = true;
    std::string taps;  // "random" taps at random moments
    std::optional<int> level;
    bool captureIcons = false;
    int safeAreaTop = 0;
    int safeAreaBottom = 0;
    // "pause" or "settings": opened by itself once it can be (screenshots, checks by eye).
    std::string openPanel;

    void AddTo(CLI::App& parser) override;
    engine::Result<void> Read(const engine::AppOptions& engineOptions) override;

    // The running program's options; the defaults when it registered none (a test's world).
    static const GameOptions& Of(const engine::Application& app);

private:
    // What the parser fills before Read() checks it.
    std::string _level;
    std::string _ads = "on";
    std::string _safeArea;
    CLI::Option* _levelOption = nullptr;
};

}  // namespace game
