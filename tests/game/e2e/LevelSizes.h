#pragma once
// How big the levels are, in blocks the crane handles: for run-time budgets and for picking the
// largest level to measure.
#include <cstddef>

#include "game/core/BuildStruct.h"
#include "game/core/Level.h"
#include "game/core/WorldManager.h"

namespace e2e {

inline size_t BlockCount(game::Level& level) {
    size_t blocks = 0;
    for (game::StructContainer& s : level.StructContainers())
        if (s.BuildStruct) blocks += s.BuildStruct->BlockContainers().size();
    return blocks;
}

// The index of the level template with the most blocks; -1 when there is none.
inline int LargestLevel(game::WorldManager& worlds) {
    int largest = -1;
    size_t most = 0;
    for (size_t i = 0; i < worlds.Levels().size(); ++i) {
        game::Level* level = worlds.LevelTemplate(i);
        if (level && (largest < 0 || BlockCount(*level) > most)) {
            largest = static_cast<int>(i);
            most = BlockCount(*level);
        }
    }
    return largest;
}

}  // namespace e2e
