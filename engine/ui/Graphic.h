#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiTextureKey.h"

namespace engine {

class RectTransform;

// Receives a graphic's triangles, in its rect's local space, one texture at a time.
class UiMeshSink {
public:
    virtual ~UiMeshSink() = default;
    virtual void Add(const UiMesh& localMesh, const UiTextureKey& texture) = 0;
    // An empty mesh to build one graphic's triangles in before Add: kept by the sink, so a
    // graphic drawn for the first time in a while finds its room already there.
    UiMesh& Scratch() {
        _scratch.Clear();
        return _scratch;
    }

private:
    UiMesh _scratch;
};

// Base of everything a canvas draws. A graphic draws in its object's rect with its colour
// (times a tint its control may set) and can be the target of pointer raycasts.
class Graphic : public Component {
public:
    void Reflect(FieldVisitor& v) override;
    // The reflected fields, for a subclass's own copy.
    void CopyDataFrom(const Graphic& from, const ObjectRemap& remap);

    Color GetColor() const { return _color; }
    void SetColor(const Color& color);
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }
    // A multiplier set by a control (a pressed button's tint); not saved.
    Color Tint() const { return _tint; }
    void SetTint(const Color& tint);

    RectTransform* GetRectTransform() const;
    // Emits the graphic's triangles in white; the canvas multiplies in the colour, the tint
    // and the groups' alpha. `pixelsPerUnit`: screen pixels per local unit, for graphics that
    // rasterise (text).
    virtual void Populate(UiMeshSink& sink, float pixelsPerUnit) = 0;
    // Every triangle Populate emits lies inside the rect, so a graphic whose rect a mask
    // clips away entirely need not populate at all.
    virtual bool DrawsWithinRect() const { return false; }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

protected:
    // What the graphic draws changed: its canvas builds its draw list again. Every setter
    // that changes what Populate emits calls it.
    void SetDirty() const;

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
};

}  // namespace engine
