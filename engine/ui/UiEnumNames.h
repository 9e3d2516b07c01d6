/*
 * Ties enumerators to names and numbers for reflection; Text.cpp and TextEffect.cpp include it for
 * the enum fields they pass to Field.
 */
#pragma once
// Names of the UI's enumerations in scene files.
#include "engine/core/Reflection.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/TextSettings.h"

// The macros stand outside namespace engine, so types are written with their full names. Scene
// files hold these names, so renaming an entry affects scenes already saved.
ENGINE_ENUM(engine::Alignment, (UpperLeft, 0), (UpperCenter, 1), (UpperRight, 2), (MiddleLeft, 3),
            (MiddleCenter, 4), (MiddleRight, 5), (LowerLeft, 6), (LowerCenter, 7), (LowerRight, 8))
ENGINE_ENUM(engine::CanvasScaler::Mode, (ConstantPixelSize, 0), (ScaleWithScreenSize, 1))
ENGINE_ENUM(engine::CanvasScaler::ScreenMatchMode, (MatchWidthOrHeight, 0), (Expand, 1),
            (Shrink, 2))
ENGINE_ENUM(engine::ImageType, (Simple, 0), (Filled, 1))
ENGINE_ENUM(engine::FillMethod, (Horizontal, 0), (Vertical, 1), (Radial360, 2))
ENGINE_ENUM(engine::FillOrigin, (Left, 0), (Right, 1), (Bottom, 2), (Top, 3))
ENGINE_ENUM(engine::FontStyle, (Regular, 0), (Bold, 1), (Italic, 2), (BoldItalic, 3))
ENGINE_ENUM(engine::HorizontalOverflow, (Wrap, 0), (Overflow, 1))
ENGINE_ENUM(engine::VerticalOverflow, (Truncate, 0), (Overflow, 1))
ENGINE_ENUM(engine::TextEffectStyle, (Shadow, 0), (Outline, 1))
