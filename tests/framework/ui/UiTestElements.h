#pragma once
// Elements and fixtures shared by the UI tests.
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "framework/ui/Page.h"
#include "support/WorldFixture.h"

namespace dravent::test {

// One call of ShowAnimation: which element, shown or hidden, immediate or not.
struct AnimationCall {
    std::string element;
    bool show;
    bool immediate;
    bool operator==(const AnimationCall&) const = default;
};

// Records its visual changes into a shared list; its own animation lasts `duration` seconds.
template <class Base>
class Recording : public Base {
public:
    static constexpr std::string_view kTypeName = "Recording";
    const engine::ComponentType& Type() const override {
        return engine::ComponentType::Of<Recording>();
    }

    std::vector<AnimationCall>* calls = nullptr;
    float duration = 0;

    float AnimationDuration() const override {
        return std::max(duration, Base::AnimationDuration());
    }

protected:
    void ShowAnimation(bool show, bool immediate) override {
        if (calls) calls->push_back({this->Owner().Name(), show, immediate});
        Base::ShowAnimation(show, immediate);
    }
};

using RecordingElement = Recording<UIElement>;

class UiTestFixture : public enginetest::WorldFixture {
protected:
    UiTestFixture() {
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            if (m.type == engine::LogType::Error) errors.push_back(m.text);
        });
    }
    RecordingElement& MakeElement(const char* name, engine::Transform* parent = nullptr) {
        auto& element = Make(name, parent).AddComponent<RecordingElement>();
        element.calls = &calls;
        return element;
    }

    std::vector<AnimationCall> calls;
    std::vector<std::string> errors;
};

}  // namespace dravent::test
