#pragma once

namespace engine {

class SceneObject;
class World;

// A small scene that shows what the renderer does: coloured blocks of a house on a ground, a
// sun with shadows, a block hanging from a rope with its landing mark cast below it, and a puff
// of dust. The objects go under one root in the active scene, which owns what they draw with.
SceneObject& BuildDemoScene(World& world);

}  // namespace engine
