#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
class Text;
}

namespace game {

// The level's progress on the gameplay screen: the level number, the next one, and a cell per
// block that fills with a short pulse as each thrown block lands.
class ProgressBar : public engine::Component {
    ENGINE_COMPONENT(ProgressBar)
public:
    static constexpr float kPulseScale = 1.1f;

    void Reflect(engine::FieldVisitor& v) override;

    // Shows `currentLevel` and `currentLevel` + 1.
    void SetLevelCounter(int currentLevel);
    // Replaces the cells with `count` empty ones; filling starts again from the first.
    void SetElements(int count);
    // Fills the next cell; past the last one nothing changes.
    void FillingNextElement();

    const std::vector<engine::Ref<engine::SceneObject>>& CurrentElements() const {
        return _currentElements;
    }
    int CurrentIndexElement() const { return _currentIndexElement; }
    float DurationFullingElement() const { return _durationFullingElement; }

private:
    engine::Ref<engine::Transform> _parentElements;
    engine::Ref<engine::SceneObject> _elementTemplate;
    float _durationFullingElement = 0.3f;
    engine::Ref<engine::Text> _currentLevel;
    engine::Ref<engine::Text> _nextLevel;
    std::vector<engine::Ref<engine::SceneObject>> _currentElements;
    int _currentIndexElement = 0;
};

}  // namespace game
