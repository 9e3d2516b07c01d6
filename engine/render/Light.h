#pragma once
#include "engine/core/Component.h"
#include "engine/render/DirectionalLight.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

// The scene's directional light, shining along its object's +z. Its shadow map covers the
// shadow area; an area of zero size means "fit the shadow casters" each frame.
class Light final : public Component {
    ENGINE_COMPONENT(Light)
public:
    void Reflect(FieldVisitor& v) override;

    Color GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity < 0 ? 0 : intensity; }
    LightShadows Shadows() const { return _shadows; }
    void SetShadows(LightShadows shadows) { _shadows = shadows; }
    float ShadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float strength);
    void SetShadowArea(const Bounds& area) {
        _shadowCenter = area.center, _shadowSize = area.Size();
    }

    // The light for this frame; `casters` is used when the shadow area is left to fit.
    DirectionalLight Describe(const Bounds& casters) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color{1, 0.96f, 0.9f, 1};
    float _intensity = 1;
    LightShadows _shadows = LightShadows::Soft;
    float _shadowStrength = 0.8f;
    float _shadowBias = 0.002f;
    int _shadowResolution = 1024;
    Vec3 _shadowCenter{0};
    Vec3 _shadowSize{0};
};

}  // namespace engine

ENGINE_ENUM(engine::LightShadows, (None, 0), (Hard, 1), (Soft, 2))
