/*
 * Lays out a group of furniture pieces with physics checks, then shows or hides them one after
 * another with a growing delay. The methods that show or hide pieces first fill the piece list if
 * it is empty; InTurn then spaces the pieces out and returns the delay at which a following group
 * can start. A second list queues the pieces not yet revealed: DisableAllInside refills it and
 * EnableBuildingEnvironment takes pieces from its front.
 */
#include "game/interior/FurnituresController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/interior/Furniture.h"

namespace game {

void FurnituresController::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_delayBetweenSpawn", _delayBetweenSpawn);
    engine::Field(v, "_furnitures", _furnitures);
}

// Returns true even when the search finds no piece. The stored Refs can become empty later, so the
// loops over them test each one.
bool FurnituresController::FillFurnituresIfEmpty() {
    if (!_furnitures.empty()) return false;
    std::vector<Furniture*> found;
    Owner().GetComponentsInChildren(found);
    _furnitures.assign(found.begin(), found.end());
    return true;
}

// Rays start at this object's position, not at the piece, and run along the world axes, so this
// object has to stand inside the room. A direction in which no wall is hit leaves the piece where
// it is.
void FurnituresController::FitToWalls() {
    // Forward, right, back, left: later directions see the moves of earlier ones.
    static constexpr engine::Vec3 kDirections[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    engine::Physics& physics = GetWorld().Module<engine::Physics>();
    const engine::Vec3 origin = GetTransform().Position();
    for (const engine::Ref<Furniture>& piece : _furnitures) {
        if (!piece || !piece->HasOverlapBox()) continue;
        engine::Transform& t = piece->GetTransform();
        for (const engine::Vec3& direction : kDirections) {
            const int axis = std::round(std::abs(direction.x)) == 1 ? 0 : 2;
            const float s = direction[axis] >= 0 ? 1.0f : -1.0f;
            engine::PhysicsHit hit;
            if (!physics.Raycast(engine::Ray(origin, direction), hit, INFINITY, kWallMask))
                continue;
            const float extent =
                (engine::Scale(piece->SizeOverlap(), t.LossyScale()) + t.Forward())[axis];
            engine::Vec3 position = t.Position();
            const float edge = position[axis] + s * extent * 0.5f - origin[axis];
            const float wall = hit.point[axis] - origin[axis];
            // With this object at x = 0, a wall hit at x = 5 and an extent of 2, a piece at x =
            // 4.5 has its edge at 5.5 and is moved to 4. On the negative side both the sign and
            // the comparison flip.
            if (s > 0 ? edge > wall : edge < wall) {
                position[axis] = hit.point[axis] - s * extent * 0.5f;
                t.SetPosition(position);
            }
        }
    }
}

void FurnituresController::RemoveOverlapping() {
    for (const engine::Ref<Furniture>& piece : _furnitures)
        if (piece && piece->Owner().ActiveInHierarchy())
            piece->CheckEnotherFurniture(true, true, kFurnitureAndWallMask);
}

// Skipped pieces take no time slot, so they leave no gap. Three pieces from delay 0.2 with a step
// of 0.05 start at 0.2, 0.25 and 0.3, and 0.35 is returned.
float FurnituresController::InTurn(float delay, bool active, bool activeOnly) {
    for (const engine::Ref<Furniture>& piece : _furnitures) {
        if (!piece || (activeOnly && !piece->Owner().ActiveInHierarchy())) continue;
        piece->SetActiveObject(active, delay);
        delay += _delayBetweenSpawn;
    }
    return delay;
}

// The owner is activated first because the later steps skip pieces that are inactive in the
// hierarchy. Overlaps are checked after the fitting, since a piece pulled in from a wall may land
// on another.
float FurnituresController::StartRoomGeneration(float additionalDelay) {
    Owner().SetActive(true);
    FillFurnituresIfEmpty();
    FitToWalls();
    RemoveOverlapping();
    return InTurn(additionalDelay, true, true);
}

float FurnituresController::StartEnvironmentEnable(float additionalDelay) {
    Owner().SetActive(true);
    FillFurnituresIfEmpty();
    for (const engine::Ref<Furniture>& piece : _furnitures)
        if (piece && piece->Owner().ActiveInHierarchy())
            piece->CheckEnotherFurniture(false, false, kBuildEnvMask);
    return InTurn(additionalDelay, true, false);
}

float FurnituresController::StartDisabling(float additionalDelay) {
    FillFurnituresIfEmpty();
    return InTurn(additionalDelay, false, false);
}

// The list is filled before anything is hidden, because the search takes only active descendants.
void FurnituresController::DisableAllInside() {
    FillFurnituresIfEmpty();
    _notUsedFurnitures = _furnitures;
    for (const engine::Ref<Furniture>& piece : _furnitures)
        if (piece) piece->Owner().SetActive(false);
}

// If the caller counts the blocks down 4, 3, 2, 1, then 10 pieces go out as 2, 3, 2 and 3. A share
// may round to 0, as with 1 piece over 2 blocks; the piece then waits for a later call.
int FurnituresController::ShareToReveal(int notUsed, int countNotUsedBlocks) {
    if (countNotUsedBlocks <= 0) return notUsed;
    // Halves go to the even neighbour: 10 pieces over 4 blocks reveal 2.
    const double share = static_cast<double>(notUsed) / countNotUsedBlocks;
    const double below = std::floor(share);
    const double rest = share - below;
    double rounded = rest > 0.5 ? below + 1 : below;
    if (rest == 0.5 && std::fmod(below, 2.0) != 0) rounded = below + 1;
    return static_cast<int>(rounded);
}

void FurnituresController::EnableBuildingEnvironment(int countNotUsedBlocks) {
    if (FillFurnituresIfEmpty()) _notUsedFurnitures = _furnitures;
    const int take = ShareToReveal(static_cast<int>(_notUsedFurnitures.size()), countNotUsedBlocks);
    float delay = 0;
    for (int i = 0; i < take && !_notUsedFurnitures.empty(); ++i) {
        // Copied out of the queue, since the erase below destroys the front element. A hidden
        // piece counts towards the share but adds no delay.
        const engine::Ref<Furniture> piece = _notUsedFurnitures.front();
        _notUsedFurnitures.erase(_notUsedFurnitures.begin());
        // A piece that covers an "Env" object is hidden and used up.
        if (!piece || piece->CheckEnotherFurniture(true, true, kEnvMask)) continue;
        piece->SetActiveObject(true, delay);
        delay += _delayBetweenSpawn;
    }
}

void FurnituresController::FreezeAll() {
    for (const engine::Ref<Furniture>& piece : _furnitures)
        if (piece)
            if (auto* body = piece->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
}

}  // namespace game
