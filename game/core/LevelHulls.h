#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace game {

// Has the world's physics compute, now, the convex hulls a stored level's mesh colliders will
// need once the level is built from it, at the scales they have in the template (a level is
// placed where its template stands). Hulls cost far more than the rest of a level's bodies:
// made here, while the level is still only loaded, the level's start finds them made. Shapes
// are built exactly as a start builds them; a collider that ends up at another scale simply
// computes its hull at the start as before.
void PrepareLevelHulls(engine::World& world, const engine::SceneObject& stored);

}  // namespace game
