#pragma once
#include "engine/core/Random.h"
#include "engine/core/WorldModule.h"

namespace game {

// The people's own random source (looks, standing or walking, paths). Apart from the world's
// shared generator, so that adding people to a set does not change how the rest of a seeded run
// goes (which car a garage parks, where a random tap falls).
class CharacterChances final : public engine::WorldModule {
public:
    explicit CharacterChances(engine::World& world) : WorldModule(world) {}
    engine::Random& Random() { return _random; }

private:
    engine::Random _random{0xc4a7};
};

}  // namespace game
