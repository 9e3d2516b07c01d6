#pragma once
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/sdk/IAdsPresenter.h"

namespace engine {

class Button;
class SceneObject;
class Text;
class World;

// Draws the local ads network with the UI: a banner strip along the bottom (or top) edge, and a
// full-screen panel that swallows every tap, with a countdown and a close button. The close
// button raises OnCloseClicked(); the network decides what closing means. The objects are made
// on first use on a canvas above every other and survive scene loads.
class UiAdsPresenter final : public IAdsPresenter {
public:
    static constexpr int kSortOrder = 32000;
    static constexpr float kBannerHeight = 150;  // canvas units of a 1080 x 1920 reference

    explicit UiAdsPresenter(World& world);
    ~UiAdsPresenter() override;

    void ShowBanner(BannerPosition position) override;
    void HideBanner() override;
    void ShowPanel(FullScreenAd kind, int secondsLeft) override;
    void UpdateCountdown(int secondsLeft) override;
    void HidePanel() override;

    bool BannerShown() const;
    bool PanelShown() const;
    // What is drawn now; nullptr before the first show.
    Button* CloseButton() const;
    SceneObject* Banner() const;
    Text* CountdownText() const;
    Text* TitleText() const;

    // The countdown line for a kind of ad and the seconds left.
    static std::string CountdownLine(FullScreenAd kind, int secondsLeft);

private:
    void EnsureBuilt();
    void ShowCountdown(int secondsLeft);

    World& _world;
    Ref<SceneObject> _root;
    Ref<SceneObject> _banner;
    Ref<SceneObject> _panel;
    Ref<Button> _closeButton;
    Event<>::Id _closeListener = 0;
    Ref<Text> _title;
    Ref<Text> _countdown;
    std::optional<FullScreenAd> _kind;
};

}  // namespace engine
