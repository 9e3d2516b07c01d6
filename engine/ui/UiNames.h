#pragma once
#include <string>

namespace engine {

class SceneObject;

// "Canvas/Panel/Title": names an object in messages so a designer can find it.
std::string ObjectPath(const SceneObject& object);

}  // namespace engine
