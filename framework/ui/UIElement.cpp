/*
 * Shows and hides a tree of UI elements. Show flips the state, raises the show event, runs the
 * visual change, passes the call on to the nested elements and then schedules the completion event
 * after AnimationDuration. Listeners and nested elements may destroy this element midway, so Show
 * checks a Ref to itself after each of those steps. AddNested keeps cycles out of the list, while
 * the duration walk also copes with those a scene file brings in.
 */
#include "framework/ui/UIElement.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace dravent {

void UIElement::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_nested", _nested);
}

void UIElement::OnCreate() {
    OnAwakeHandler();
    if (_inShowAnimation) return;
    // The state is written and the visual change run directly: Show(false, true) would return at
    // its guard, as _shown starts out false, and leave the object visible. No event is raised for
    // this first hiding.
    _shown = false;
    ShowAnimation(false, true);
}

void UIElement::OnDestroy() {
    // The delayed call captures `this`, so it must not outlive the element.
    _delayCompleteTween.Kill();
    OnDestroyHandler();
}

void UIElement::ShowAnimation(bool show, bool) {
    Owner().SetActive(show);
}

float UIElement::AnimationDuration() const {
    // An element met again while its own duration is being measured sits in a cycle (a scene
    // file can say so): it adds nothing, instead of recursing until the stack runs out.
    if (_measuring) {
        ReportCycle();
        return 0;
    }
    _measuring = true;
    float longest = 0;
    for (const engine::Ref<UIElement>& nested : _nested)
        if (nested) longest = std::max(longest, nested->AnimationDuration());
    // Cleared on the way out, so an element reached by two separate paths is measured in full both
    // times; only one met again below itself counts as 0. Nested durations of 0.3 and 0.5 give
    // 0.5, and an empty list gives 0.
    _measuring = false;
    return longest;
}

void UIElement::ReportCycle() const {
    if (_cycleReported) return;
    _cycleReported = true;
    GetWorld().Log().Error("UIElement on '" + Owner().Name() +
                           "': its _nested elements lead back to itself; the cycle is ignored");
}

bool UIElement::Reaches(const UIElement* target) const {
    // Depth first over the nested lists, each element once.
    std::vector<const UIElement*> todo = {this};
    std::vector<const UIElement*> seen;
    while (!todo.empty()) {
        const UIElement* at = todo.back();
        todo.pop_back();
        // Tested from the starting element on, so an element reaches itself and AddNested(this) is
        // refused.
        if (at == target) return true;
        if (std::find(seen.begin(), seen.end(), at) != seen.end()) continue;
        seen.push_back(at);
        for (const engine::Ref<UIElement>& nested : at->_nested)
            if (nested) todo.push_back(nested.Get());
    }
    return false;
}

void UIElement::InvokeAnimCompleteEvent(bool show) {
    _onAnimationCompleteEvent.Raise(show);
}

void UIElement::Show(bool show, bool immediate) {
    if (_shown == show) return;
    engine::Ref<UIElement> self(this);
    // Set before the event and the nested calls, so a listener or a cycle that asks for the same
    // state again stops at the guard above instead of recursing.
    _shown = show;
    _onShowEvent.Raise(show);
    if (!self) return;
    // A hide that comes before the show has finished drops the show's pending completion event.
    _delayCompleteTween.Kill();

    _inShowAnimation = true;
    ShowAnimation(show, immediate);
    _inShowAnimation = false;
    if (!self) return;

    // A copy: a nested element's listeners may edit this list.
    const std::vector<engine::Ref<UIElement>> nested = _nested;
    for (size_t i = 0; i < nested.size(); ++i) {
        if (UIElement* element = nested[i].Get()) {
            element->Show(show, immediate);
        } else {
            GetWorld().Log().Error("UIElement on '" + Owner().Name() + "': nested entry " +
                                   std::to_string(i) +
                                   " is missing; remove it from the _nested list");
        }
        if (!self) return;
    }

    // The wait is AnimationDuration whatever `immediate` says, and even a duration of 0 goes
    // through the delayed call.
    _delayCompleteTween =
        engine::Tweens::Of(GetWorld())
            .DelayedCall(
                AnimationDuration(), [this, show] { InvokeAnimCompleteEvent(show); }, true);
    _delayCompleteTween.SetTarget(this);
}

// Searches the direct entries only, not their own nested lists; the first match in list order
// wins.
UIElement* UIElement::GetNestedByName(std::string_view name) const {
    for (const engine::Ref<UIElement>& nested : _nested)
        if (nested && nested->Owner().Name() == name) return nested.Get();
    return nullptr;
}

bool UIElement::ContainsNested(const UIElement* element) const {
    return std::any_of(_nested.begin(), _nested.end(),
                       [element](const engine::Ref<UIElement>& e) { return e.Get() == element; });
}

bool UIElement::AddNested(UIElement* element) {
    if (!element || ContainsNested(element)) return false;
    if (element->Reaches(this)) {
        GetWorld().Log().Error("UIElement on '" + Owner().Name() + "': '" +
                               element->Owner().Name() +
                               "' cannot be nested here: it would contain this element itself");
        return false;
    }
    _nested.emplace_back(element);
    return true;
}

// Only the list entry goes; the element keeps its shown or hidden state. Null matches an empty
// entry, so it removes the first missing one.
bool UIElement::RemoveNested(const UIElement* element) {
    auto it =
        std::find_if(_nested.begin(), _nested.end(),
                     [element](const engine::Ref<UIElement>& e) { return e.Get() == element; });
    if (it == _nested.end()) return false;
    _nested.erase(it);
    return true;
}

}  // namespace dravent
