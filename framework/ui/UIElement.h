#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

namespace dravent {

// A piece of UI shown and hidden as a unit, with the nested elements that follow it. Every
// element starts hidden. The animation-complete event always comes from a delayed call on
// unscaled time, never from inside Show.
class UIElement : public engine::Component {
    ENGINE_COMPONENT(UIElement)
public:
    void Reflect(engine::FieldVisitor& v) override;

    bool Shown() const { return _shown; }
    // Shows or hides this element, then its nested ones in list order; `immediate` asks for no
    // animation. Nothing happens when the element is already in that state.
    void Show(bool show, bool immediate);
    // Seconds the show or hide animation lasts: by default the longest of the nested ones.
    virtual float AnimationDuration() const;
    void InvokeAnimCompleteEvent(bool show);

    UIElement* GetNestedByName(std::string_view name) const;
    bool ContainsNested(const UIElement* element) const;
    // Refuses (false, logged) an element that already holds this one, directly or deeper.
    bool AddNested(UIElement* element);
    bool RemoveNested(const UIElement* element);
    const std::vector<engine::Ref<UIElement>>& Nested() const { return _nested; }

    engine::Event<bool>& OnShowEvent() { return _onShowEvent; }
    engine::Event<bool>& OnAnimationCompleteEvent() { return _onAnimationCompleteEvent; }

    void OnCreate() final;
    void OnDestroy() final;

protected:
    // Set-up and tear-down of derived elements, from the creation and destroy hooks.
    virtual void OnAwakeHandler() {}
    virtual void OnDestroyHandler() {}
    // The visual change; the base turns the scene object on or off at once.
    virtual void ShowAnimation(bool show, bool immediate);

private:
    std::vector<engine::Ref<UIElement>> _nested;
    bool _shown = false;
    engine::Tween _delayCompleteTween;
    engine::Event<bool> _onShowEvent;
    engine::Event<bool> _onAnimationCompleteEvent;
    // A Show that turns on an object never active before runs the creation hook inside it;
    // that hook must not hide the element again.
    bool _inShowAnimation = false;
    // Cycles in a scene's nested lists: the duration walk stops at an element met again.
    mutable bool _measuring = false;
    mutable bool _cycleReported = false;
    bool Reaches(const UIElement* target) const;
    void ReportCycle() const;
};

}  // namespace dravent
