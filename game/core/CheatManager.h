#pragma once
#include "engine/core/Component.h"

namespace game {

// Test switch: with IsAutoBuild the crane throws every block by itself.
class CheatManager : public engine::Component {
    ENGINE_COMPONENT(CheatManager)
public:
    void Reflect(engine::FieldVisitor& v) override;

    bool IsAutoBuild() const { return _isAutoBuild; }
    void SetIsAutoBuild(bool value) { _isAutoBuild = value; }

private:
    bool _isAutoBuild = false;
};

}  // namespace game
