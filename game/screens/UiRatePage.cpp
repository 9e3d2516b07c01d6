/*
 * Pops up a rating word over a landed block. Init finds the camera and label and builds the table
 * of looks; OnRate then picks a look, lets Place position the label and starts a chain of grow,
 * wait and shrink. Each stage stores its tween in the same member, so killing that one tween stops
 * the chain wherever it is. With the default times the chain lasts 0.2 + 0.6 + 0.2 = 1 second.
 */
#include "game/screens/UiRatePage.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace game {

UiRatePage::UiRatePage() {
    // Default looks; Reflect and SetLooks can replace them.
    badRateInfo = {{0.93f, 0.3f, 0.25f, 1}, "BAD"};
    goodRateInfo = {{0.35f, 0.85f, 0.35f, 1}, "GOOD"};
    PerfectRateInfo = {{1.0f, 0.8f, 0.15f, 1}, "PERFECT"};
}

void UiRatePage::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "rateText", rateText);
    engine::Field(v, "delayTime", delayTime);
    engine::Field(v, "animTime", animTime);
    engine::Field(v, "animEase", animEase);
    engine::Field(v, "badRateInfo", badRateInfo);
    engine::Field(v, "goodRateInfo", goodRateInfo);
    engine::Field(v, "PerfectRateInfo", PerfectRateInfo);
    engine::Field(v, "canvas", canvas);
}

void UiRatePage::OnDestroy() {
    // The tween callbacks capture this, so none may run after the page is gone.
    tween.Kill();
}

void UiRatePage::SetLooks(const RateTextInfo& bad, const RateTextInfo& good,
                          const RateTextInfo& perfect) {
    // Init copies the looks into the table that LookOf reads, so a change made after Init is not
    // seen until Init runs again.
    badRateInfo = bad;
    goodRateInfo = good;
    PerfectRateInfo = perfect;
}

void UiRatePage::SetTiming(float delay, float anim, engine::Ease ease) {
    // Each stage reads these as it starts, so a change during a rating applies from the next stage
    // on.
    delayTime = delay;
    animTime = anim;
    animEase = ease;
}

void UiRatePage::Init() {
    engine::World& world = GetWorld();
    cam = engine::Camera::Main(world);
    if (!cam) world.Log().Warning("UiRatePage: no main camera yet; looked for again per rating");
    textRt = rateText ? engine::RectTransform::Of(&rateText->GetTransform()) : nullptr;
    if (!textRt)
        world.Log().Error("UiRatePage on '" + Owner().Name() +
                          "': rateText is not set or has no rect transform; ratings are not shown");
    else
        textRt->SetLocalScale(engine::Vec3(0));
    rateDictinoary = {{BuildRate::BAD, badRateInfo},
                      {BuildRate::GOOD, goodRateInfo},
                      {BuildRate::PERFECT, PerfectRateInfo}};
}

engine::Text* UiRatePage::RateText() const {
    return rateText.Get();
}

void UiRatePage::SetRateText(engine::Text* text) {
    rateText = text;
}
void UiRatePage::SetCanvas(engine::RectTransform* rect) {
    canvas = rect;
}

const RateTextInfo* UiRatePage::LookOf(BuildRate rate) const {
    auto it = rateDictinoary.find(rate);
    return it == rateDictinoary.end() ? nullptr : &it->second;
}

// Needs a valid textRt, which OnRate checks first. The label is not moved when the result is
// false.
bool UiRatePage::Place(const engine::Vec3& worldPosition) {
    // The camera may have been missing at Init or destroyed since.
    if (!cam) cam = engine::Camera::Main(GetWorld());
    engine::RectTransform* area =
        canvas ? canvas.Get() : engine::RectTransform::Of(textRt->Parent());
    if (!cam || !area) return false;
    const engine::Vec3 screen = cam->WorldToScreenPoint(worldPosition);
    const engine::Vec2 size = area->GetRect().Size();
    const engine::Vec2 pixels{static_cast<float>(cam->PixelWidth()),
                              static_cast<float>(cam->PixelHeight())};
    // Screen points are in pixels and the label's position is in canvas units. A canvas of 1080 by
    // 1920 units on 540 by 960 pixels gives 2 units per pixel.
    const engine::Vec2 unitsPerPixel = size / pixels;
    // Subtracting half the size moves the origin from the canvas corner to its centre. With those
    // numbers, pixel (270, 720) becomes (540, 1440) and then (0, 480).
    engine::Vec2 at = engine::Vec2{screen.x, screen.y} * unitsPerPixel - size * 0.5f;
    // A block near an edge would push the label off the screen or under a notch: keep it whole
    // inside the safe area.
    engine::Rect safe{0, 0, pixels.x, pixels.y};
    // Without a UI system the whole screen counts as safe.
    if (const auto* ui = GetWorld().FindModule<engine::UiSystem>()) safe = ui->SafeArea();
    const engine::Vec2 half = textRt->GetRect().Size() * 0.5f;
    const engine::Vec2 low = engine::Vec2{safe.XMin(), safe.YMin()} * unitsPerPixel - size * 0.5f;
    const engine::Vec2 high = engine::Vec2{safe.XMax(), safe.YMax()} * unitsPerPixel - size * 0.5f;
    for (int axis = 0; axis < 2; ++axis) {
        // The range is narrowed by half the label, so its edges stay inside as well as its centre.
        // Limits of -540 and 540 with a label 200 wide give -440 to 440, and a position of 500
        // becomes 440.
        const float from = low[axis] + half[axis], to = high[axis] - half[axis];
        // A label larger than the safe area makes from exceed to, for which std::clamp is
        // undefined; the label is centred in the area instead.
        at[axis] = from <= to ? std::clamp(at[axis], from, to) : (low[axis] + high[axis]) * 0.5f;
    }
    textRt->SetAnchoredPosition(at);
    return true;
}

void UiRatePage::OnRate(const RateUiInfo& rateInfo) {
    engine::World& world = GetWorld();
    const RateTextInfo* look = LookOf(rateInfo.rate);
    if (!textRt || !look) {
        // A missing label was already logged by Init, so only a missing look is reported here.
        if (textRt)
            world.Log().Warning("UiRatePage: no look for rating " +
                                std::to_string(static_cast<int>(rateInfo.rate)) + "; not shown");
        return;
    }
    if (!rateInfo.tr || !Place(rateInfo.tr->Position()))
        world.Log().Warning(
            "UiRatePage: the rating cannot be placed (no block, camera or "
            "canvas); shown where the label stands");

    // Stops the previous rating's chain; otherwise its pending stage would shrink the new word too
    // early.
    tween.Kill();
    rateText->SetText(look->Text);
    rateText->SetColor(look->clr);
    // Restarts from nothing even when the previous word was still at full size.
    textRt->SetLocalScale(engine::Vec3(0));
    tween = engine::TweenLocalScale(engine::Tweens::Of(world), *textRt, engine::Vec3(1), animTime)
                .SetEase(animEase)
                .OnComplete([this] { ShrinkAfterDelay(); });
}

void UiRatePage::ShrinkAfterDelay() {
    // Real time: the label leaves even while the game is frozen.
    tween = engine::Tweens::Of(GetWorld())
                .DelayedCall(
                    delayTime, [this] { Shrink(); }, true)
                .SetTarget(textRt.Get());
}

void UiRatePage::Shrink() {
    // The label may have been destroyed during the delay.
    if (!textRt) return;
    tween =
        engine::TweenLocalScale(engine::Tweens::Of(GetWorld()), *textRt, engine::Vec3(0), animTime)
            .SetEase(animEase);
}

}  // namespace game
