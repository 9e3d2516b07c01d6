#pragma once
#include <cstdint>

#include "engine/core/Reflection.h"

namespace game {

// Rating of one landing. Lives outside Enums: rate labels and pages name it directly.
enum class BuildRate : int32_t { BAD = 0, GOOD = 1, PERFECT = 2 };

namespace Enums {

enum class GameStateType : int32_t { Init = 0, TapToStart = 1, Gameplay = 2, Win = 3, Lose = 4 };

// Kind of a structure; selects its furniture. Roofs get none.
enum class BuildStructType : int32_t {
    Room = 0,
    Roof = 1,
    Garage = 2,
    Rounded = 3,
    BigCircle = 4,
    MediumCircle = 5,
    SmallCircle = 6,
    TriangleRoom = 7,
    SmallTriangleRoom = 8
};

// Stored on each block as level data only.
enum class BuildBlockType : int32_t { Floor = 0, Wall = 1, Roof = 2 };

// How a landing is measured and snapped; Nan blocks are never rated.
enum class PerfectType : int32_t { Nan = 0, Pivot = 1, LastCenter = 2, PivotWithoutZ = 3 };

// Names the two re-centring moments; the structure's set transform decides which applies.
enum class CentrizeCameraAfter : int32_t { GetNewStruct = 0, SetedCentrizeObject = 1, Nan = 2 };

enum class BlendMode : int32_t { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

// A block's swing path: 0..7 have three points (start, centre, end), 8..15 two (start, centre).
enum class BlockMovement : int32_t {
    LeftToRight = 0,
    RightToLeft = 1,
    UpToDown = 2,
    DownToUp = 3,
    Diagonal_LeftUpToRightDown = 4,
    Diagonal_RightUpToLeftDown = 5,
    Diagonal_RightDownToLeftUp = 6,
    Diagonal_LeftDownToRightUp = 7,
    LeftToCenter = 8,
    RightToCenter = 9,
    UpToCenter = 10,
    DownToCenter = 11,
    Diagonal_LeftUpToCenter = 12,
    Diagonal_RightUpToCenter = 13,
    Diagonal_LeftDownToCenter = 14,
    Diagonal_RightDownToCenter = 15
};

// Blocks keep this choice as three flags; kept for level data that names it.
enum class AlignBuildBlockType : int32_t { XAxis = 1, YAxix = 2, ZAxis = 3 };

}  // namespace Enums
}  // namespace game

ENGINE_ENUM(game::BuildRate, (BAD, 0), (GOOD, 1), (PERFECT, 2))
ENGINE_ENUM(game::Enums::GameStateType, (Init, 0), (TapToStart, 1), (Gameplay, 2), (Win, 3),
            (Lose, 4))
ENGINE_ENUM(game::Enums::BuildStructType, (Room, 0), (Roof, 1), (Garage, 2), (Rounded, 3),
            (BigCircle, 4), (MediumCircle, 5), (SmallCircle, 6), (TriangleRoom, 7),
            (SmallTriangleRoom, 8))
ENGINE_ENUM(game::Enums::BuildBlockType, (Floor, 0), (Wall, 1), (Roof, 2))
ENGINE_ENUM(game::Enums::PerfectType, (Nan, 0), (Pivot, 1), (LastCenter, 2), (PivotWithoutZ, 3))
ENGINE_ENUM(game::Enums::CentrizeCameraAfter, (GetNewStruct, 0), (SetedCentrizeObject, 1), (Nan, 2))
ENGINE_ENUM(game::Enums::BlendMode, (Opaque, 0), (Cutout, 1), (Fade, 2), (Transparent, 3))
ENGINE_ENUM(game::Enums::BlockMovement, (LeftToRight, 0), (RightToLeft, 1), (UpToDown, 2),
            (DownToUp, 3), (Diagonal_LeftUpToRightDown, 4), (Diagonal_RightUpToLeftDown, 5),
            (Diagonal_RightDownToLeftUp, 6), (Diagonal_LeftDownToRightUp, 7), (LeftToCenter, 8),
            (RightToCenter, 9), (UpToCenter, 10), (DownToCenter, 11), (Diagonal_LeftUpToCenter, 12),
            (Diagonal_RightUpToCenter, 13), (Diagonal_LeftDownToCenter, 14),
            (Diagonal_RightDownToCenter, 15))
ENGINE_ENUM(game::Enums::AlignBuildBlockType, (XAxis, 1), (YAxix, 2), (ZAxis, 3))
