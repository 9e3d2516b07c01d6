// With the engine's command line, the only translation unit that sees CLI11: a heavy header.
#include "game/services/GameOptions.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/OptionValues.h"

namespace game {

engine::ProgramInfo GameProgram() {
    return {.name = "cranehouse",
            .title = "Cranehouse",
            .about = "Cranehouse - build a house block by block. A tap drops the block.",
            .assetsVariable = "CRANEHOUSE_ASSETS"};
}

// The parser keeps references to these members and writes into them as it parses, so this object
// must outlive the parse. `_level`, `_ads` and `_safeArea` take raw text that Read() turns into
// the public fields.
void GameOptions::AddTo(CLI::App& parser) {
    parser.add_flag("--autoplay", autoplay,
                    "Build automatically and press the buttons like a player");
    parser.add_option("--taps", taps, "Tap by itself: 'random' taps at random moments")
        ->check(CLI::IsMember({"random"}));
    // The handle is kept because the text alone does not say whether the option was given.
    _levelOption = parser.add_option("--level", _level, "Start at this level number");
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

// Call after the parse. The first bad value ends it with an error, leaving the fields not yet
// reached at their defaults.
engine::Result<void> GameOptions::Read(const engine::AppOptions& engineOptions) {
    // The handle is null if AddTo() never ran, and tests true only when the option was given:
    // `--level 0` sets level to 0, while no option leaves it empty.
    if (_levelOption && *_levelOption) {
        // The upper bound keeps the cast to int below lossless.
        auto read = engine::ParseWholeNumber("--level", _level, 0, INT32_MAX);
        if (!read) return read.GetError();
        level = static_cast<int>(read.Value());
    }
    adsEnabled = _ads == "on";
    if (!_safeArea.empty()) {
        // Bounds each inset on its own; the sum is checked separately. With a height of 1001 the
        // limit is 500, so "300,200" passes and "300,201" fails.
        const uint64_t height = static_cast<uint64_t>(engineOptions.windowHeight);
        auto insets = engine::ParseNumberPair("--safe-area", _safeArea, ",", "TOP,BOTTOM in pixels",
                                              0, height);
        if (!insets) return insets.GetError();
        // A notch and a home bar take a strip each; half the screen would leave no game.
        if (const auto [top, bottom] = insets.Value(); top + bottom > height / 2)
            return engine::Result<void>::Fail(
                "--safe-area " + _safeArea + " takes " + std::to_string(top + bottom) +
                " pixels; the insets may take at most half of the window's height (" +
                std::to_string(height / 2) + " of " + std::to_string(height) + ")");
        safeAreaTop = static_cast<int>(insets->first);
        safeAreaBottom = static_cast<int>(insets->second);
    }
    return {};
}

const GameOptions& GameOptions::Of(const engine::Application& app) {
    // Static, so the returned reference stays valid when no options were registered.
    static const GameOptions kDefaults;
    const GameOptions* options = app.Extension<GameOptions>();
    return options ? *options : kDefaults;
}

}  // namespace game
