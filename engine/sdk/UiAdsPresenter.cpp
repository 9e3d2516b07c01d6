/*
 * Builds the ad overlay from UI objects when it is first needed, then shows or hides its banner
 * and full-screen panel on request. The objects belong to the world and can disappear, so they are
 * held through handles, and the show methods call EnsureBuilt() to replace an incomplete set.
 * _kind is set from ShowPanel() to HidePanel() and selects the countdown text and the close
 * button's rule.
 */
#include "engine/sdk/UiAdsPresenter.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

RectTransform& MakeRect(World& world, const char* name, Transform& parent,
                        const RectAnchors& anchors) {
    SceneObject& object = world.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchors);
    return rect;
}

// Stretched over the whole parent.
constexpr RectAnchors kFill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

Text& MakeLabel(World& world, const char* name, Transform& parent, const RectAnchors& anchors,
                float fontSize, const Color& color) {
    Text& text = MakeRect(world, name, parent, anchors).Owner().AddComponent<Text>();
    TextSettings settings = text.Settings();
    settings.fontSize = fontSize;
    settings.alignment = Alignment::MiddleCenter;
    (void)text.SetSettings(settings);  // fixed, valid values
    text.SetColor(color);
    // Lets taps through to what lies behind, such as the close button under its "X".
    text.SetRaycastTarget(false);
    return text;
}

// The bottom and top edges of the screen's safe area as shares of its height: a banner or a
// close button under a notch could be neither seen nor pressed.
struct SafeShares {
    float bottom = 0, top = 1;
};
// Without a UI system or a screen height the result is 0 and 1, the whole height, which also
// avoids dividing by zero. On a screen 2000 high with a safe area from 100 to 1900 it is 0.05 and
// 0.95.
SafeShares SafeSharesOf(World& world) {
    const UiSystem* ui = world.FindModule<UiSystem>();
    if (!ui || ui->ScreenSize().y <= 0) return {};
    const Rect safe = ui->SafeArea();
    const float height = static_cast<float>(ui->ScreenSize().y);
    return {safe.YMin() / height, safe.YMax() / height};
}

}  // namespace

UiAdsPresenter::UiAdsPresenter(World& world) : _world(world) {}

UiAdsPresenter::~UiAdsPresenter() {
    // The button lives until the end of the frame; it must not call into this presenter.
    if (Button* button = _closeButton.Get()) button->OnClick().Remove(_closeListener);
    // At the end of a run the objects are gone before the modules; otherwise remove them.
    if (SceneObject* root = _root.Get()) _world.Destroy(root);
}

// Does nothing while all the handles are alive. If one is gone, the rest of the old overlay is
// unhooked and destroyed and a new one built, so callers may then use every handle. Banner and
// panel start inactive; the caller switches on the one it needs.
void UiAdsPresenter::EnsureBuilt() {
    if (_root && _banner && _panel && _closeButton && _title && _countdown) return;
    if (Button* old = _closeButton.Get()) old->OnClick().Remove(_closeListener);
    if (SceneObject* stale = _root.Get()) _world.Destroy(stale);

    SceneObject& root = _world.CreateObject("AdsOverlay");
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetSortOrder(kSortOrder);
    // Whole on every screen shape, like the game's own canvas.
    canvas.Scaler().SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    // Without this a scene change could take the overlay away in the middle of an ad.
    _world.KeepAcrossScenes(root);
    _root = &root;

    RectTransform& banner = MakeRect(_world, "Banner", root.GetTransform(),
                                     {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kBannerHeight}});
    banner.Owner().AddComponent<UiImage>().SetColor({0.12f, 0.12f, 0.14f, 1});
    MakeLabel(_world, "BannerText", banner, kFill, 44, {0.85f, 0.85f, 0.85f, 1})
        .SetText("Advertisement");
    banner.Owner().SetActive(false);
    _banner = &banner.Owner();

    RectTransform& panel = MakeRect(_world, "Panel", root.GetTransform(), kFill);
    // Opaque and a raycast target: taps meant for the game underneath stop here.
    panel.Owner().AddComponent<UiImage>().SetColor({0.05f, 0.05f, 0.08f, 1});
    _title = &MakeLabel(_world, "Title", panel,
                        {{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 40}, {0, 160}}, 96, Color::White());
    _countdown = &MakeLabel(_world, "Countdown", panel,
                            {{0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, -40}, {0, 120}}, 56,
                            {0.8f, 0.8f, 0.8f, 1});

    RectTransform& close =
        MakeRect(_world, "Close", panel, {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {150, 150}});
    close.Owner().AddComponent<UiImage>().SetColor({0.3f, 0.3f, 0.34f, 1});
    Button& button = close.Owner().AddComponent<Button>();
    // Nothing is hidden here: the network decides whether the click counts and calls HidePanel()
    // if it does.
    _closeListener = button.OnClick().Add([this] { _onCloseClicked.Raise(); });
    MakeLabel(_world, "CloseText", close, kFill, 80, Color::White()).SetText("X");
    _closeButton = &button;

    panel.Owner().SetActive(false);
    _panel = &panel.Owner();
}

void UiAdsPresenter::ShowBanner(BannerPosition position) {
    EnsureBuilt();
    auto* rect = RectTransform::Of(&_banner->GetTransform());
    // Read at each show, so a changed safe area takes effect the next time. With shares of 0.05
    // and 0.95, a bottom banner grows upwards from 0.05 and a top banner grows downwards from
    // 0.95.
    const SafeShares safe = SafeSharesOf(_world);
    const bool bottom = position == BannerPosition::Bottom;
    const float y = bottom ? safe.bottom : safe.top;
    rect->SetAnchors({{0, y}, {1, y}, {0.5f, bottom ? 0.0f : 1.0f}, {0, 0}, {0, kBannerHeight}});
    _banner->SetActive(true);
}

void UiAdsPresenter::HideBanner() {
    if (_banner) _banner->SetActive(false);
}

void UiAdsPresenter::ShowPanel(FullScreenAd kind, int secondsLeft) {
    EnsureBuilt();
    // Has to be set before ShowCountdown(), which reads it unchecked.
    _kind = kind;
    _title->SetText(kind == FullScreenAd::Interstitial ? "Advertisement" : "Rewarded video");
    ShowCountdown(secondsLeft);
    // EnsureBuilt() puts the button in the panel's own corner; this moves it down to the top edge
    // of the safe area.
    if (auto* close = RectTransform::Of(&_closeButton->Owner().GetTransform())) {
        const float top = SafeSharesOf(_world).top;
        close->SetAnchors({{1, top}, {1, top}, {1, 1}, {-40, -40}, {150, 150}});
    }
    _panel->SetActive(true);
}

void UiAdsPresenter::UpdateCountdown(int secondsLeft) {
    // Ignored when no panel is up, since there is then no kind to choose a text for.
    if (_kind) ShowCountdown(secondsLeft);
}

void UiAdsPresenter::ShowCountdown(int secondsLeft) {
    secondsLeft = std::max(0, secondsLeft);
    _countdown->SetText(CountdownLine(*_kind, secondsLeft));
    // Mirrors the network's rule: an interstitial is closable only once its time is up.
    const bool closable = *_kind == FullScreenAd::Rewarded || secondsLeft == 0;
    _closeButton->Owner().SetActive(closable);
}

void UiAdsPresenter::HidePanel() {
    _kind.reset();
    if (_panel) _panel->SetActive(false);
}

// This getter and the three below return null before the overlay is first built and after its
// objects are gone.
Button* UiAdsPresenter::CloseButton() const {
    return _closeButton.Get();
}
SceneObject* UiAdsPresenter::Banner() const {
    return _banner.Get();
}
Text* UiAdsPresenter::CountdownText() const {
    return _countdown.Get();
}
Text* UiAdsPresenter::TitleText() const {
    return _title.Get();
}

bool UiAdsPresenter::BannerShown() const {
    return _banner && _banner->ActiveSelf();
}

bool UiAdsPresenter::PanelShown() const {
    return _panel && _panel->ActiveSelf();
}

// The text changes at 0 together with the button rule in ShowCountdown(): an interstitial goes
// from "Ad ends in 1 s" to "Tap X to close" as its button appears. For a rewarded ad, 0 is also
// the point from which the network counts closing as completed.
std::string UiAdsPresenter::CountdownLine(FullScreenAd kind, int secondsLeft) {
    if (kind == FullScreenAd::Interstitial)
        return secondsLeft > 0 ? fmt::format("Ad ends in {} s", secondsLeft) : "Tap X to close";
    return secondsLeft > 0 ? fmt::format("Reward in {} s", secondsLeft)
                           : "Reward earned - tap X to continue";
}

}  // namespace engine
