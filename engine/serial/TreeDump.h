#pragma once
// Debug dumps of object trees, in the same JSON form that scene and template files use and that
// loads back to the same tree. Driven by the components' reflected fields.
#include <string>

#include "engine/serial/FieldWriter.h"

namespace engine {

class Scene;
class SceneObject;

// `outside` names objects beyond the dumped tree (the asset database names its assets); without
// it, or when it cannot, they read {"external": "name"}.
nlohmann::ordered_json TreeJson(const SceneObject& root, const ObjectNamer* outside = nullptr);
nlohmann::ordered_json SceneJson(const Scene& scene, const ObjectNamer* outside = nullptr);
std::string DumpTree(const SceneObject& root, const ObjectNamer* outside = nullptr);
std::string DumpScene(const Scene& scene, const ObjectNamer* outside = nullptr);

}  // namespace engine
