#pragma once
#include <map>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "framework/ui/RatePageBase.h"
#include "game/core/Enums.h"
#include "game/screens/RateTextInfo.h"
#include "game/screens/RateUiInfo.h"

namespace engine {
class Camera;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The word that pops up over a block that has just landed: grows, stays a moment on real time,
// shrinks. A new rating interrupts the one on screen at whatever stage it is.
class UiRatePage : public dravent::RatePageBase, public dravent::IRatePage<RateUiInfo> {
    ENGINE_COMPONENT(UiRatePage)
public:
    UiRatePage();

    void Reflect(engine::FieldVisitor& v) override;
    void OnDestroy() override;

    // Once, before the first page is shown: finds the camera and the label, hides the label.
    void Init() override;
    void OnRate(const RateUiInfo& rateInfo) override;

    // The look shown for a rating, or nullptr before Init.
    const RateTextInfo* LookOf(BuildRate rate) const;
    engine::Text* RateText() const;
    void SetRateText(engine::Text* text);
    void SetCanvas(engine::RectTransform* rect);
    void SetLooks(const RateTextInfo& bad, const RateTextInfo& good, const RateTextInfo& perfect);
    void SetTiming(float delay, float anim, engine::Ease ease);

private:
    void ShrinkAfterDelay();
    void Shrink();
    // Where the label goes for a world point; false when it cannot be placed.
    bool Place(const engine::Vec3& worldPosition);

    engine::Ref<engine::Text> rateText;
    float delayTime = 0.6f;
    float animTime = 0.2f;
    engine::Ease animEase = engine::Ease::OutBack;
    RateTextInfo badRateInfo;
    RateTextInfo goodRateInfo;
    RateTextInfo PerfectRateInfo;
    engine::Ref<engine::Camera> cam;
    std::map<BuildRate, RateTextInfo> rateDictinoary;
    engine::Tween tween;
    engine::Ref<engine::RectTransform> textRt;
    engine::Ref<engine::RectTransform> canvas;
};

}  // namespace game
