// With the engine's command line, the only translation unit that sees CLI11: a heavy header.
#include "game/services/GameOptions.h"

#include <CLI/CLI.hpp>
#include <sstream>

#include "engine/app/Application.h"

namespace game {

engine::ProgramInfo GameProgram() {
    return {.name = "cranehouse",
            .title = "Cranehouse",
            .about = "Cranehouse - build a house block by block. A tap drops the block.",
            .assetsVariable = "CRANEHOUSE_ASSETS"};
}

void GameOptions::AddTo(CLI::App& parser) {
    parser.add_flag("--autoplay", autoplay,
                    "Build automatically and press the buttons like a player");
    parser.add_option("--taps", taps, "Tap by itself: 'random' taps at random moments")
        ->check(CLI::IsMember({"random"}));
    _levelOption = parser.add_option("--level", _level, "Start at this level number")
                       ->check(CLI::NonNegativeNumber);
    parser.add_flag("--test-mode", testMode, "Start in the game's test mode");
    parser.add_option("--ads", _ads, "Local test ads on or off")
        ->check(CLI::IsMember({"on", "off"}));
    parser.add_flag("--capture-icons", captureIcons,
                    "Render the block icons into assets/ and exit");
    parser.add_option("--safe-area", _safeArea, "Simulate a notch: TOP,BOTTOM insets in pixels");
    parser
        .add_option("--open-panel", openPanel,
                    "Open a panel by itself: 'settings' on the first screen, 'pause' a second "
                    "into play")
        ->check(CLI::IsMember({"pause", "settings"}));
}

engine::Result<void> GameOptions::Read() {
    if (_levelOption && *_levelOption) level = _level;
    adsEnabled = _ads == "on";
    if (!_safeArea.empty()) {
        char comma = 0;
        std::istringstream in(_safeArea);
        if (!(in >> safeAreaTop >> comma >> safeAreaBottom) || comma != ',' || safeAreaTop < 0 ||
            safeAreaBottom < 0)
            return engine::Result<void>::Fail("--safe-area takes TOP,BOTTOM in pixels; got '" +
                                              _safeArea + "'");
    }
    return {};
}

const GameOptions& GameOptions::Of(const engine::Application& app) {
    static const GameOptions kDefaults;
    const GameOptions* options = app.Extension<GameOptions>();
    return options ? *options : kDefaults;
}

}  // namespace game
