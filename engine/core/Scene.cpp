/*
 * Stores scene objects in a flat owning list, while the hierarchy is made of raw links between
 * transforms, with the topmost ones in _roots. Each object remembers its position in the list, so
 * it can be taken out without a search; code that moves entries must keep that index right.
 * Changing storage and changing links are separate steps.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() {
    DestroyAllSilently();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    SceneObject& ref = CreateObjectUnder(std::move(name), nullptr);
    if (parent) ref.GetTransform().SetParent(parent, false);
    return ref;
}

SceneObject& Scene::CreateObjectUnder(std::string name, Transform* parent,
                                      std::unique_ptr<Transform> transform) {
    auto object = std::make_unique<SceneObject>(std::move(name), *this, std::move(transform));
    SceneObject& ref = *object;
    ref._sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
    ref.GetTransform().AttachTo(parent, -1);
    return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // Root names may repeat, so a matching root that lacks the rest of the path does not end the
    // search. For "a/b", each root named "a" is asked for "b" in turn.
    for (Transform* root : _roots) {
        if (root->Owner().Name() != head) continue;
        if (slash == std::string_view::npos) return &root->Owner();
        if (Transform* found = root->Find(path.substr(slash + 1))) return &found->Owner();
    }
    return nullptr;
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    const size_t index = object._sceneIndex;
    std::unique_ptr<SceneObject> owned = std::move(_objects[index]);
    // The last object fills the gap, so list order is not kept: releasing index 1 of 4 moves
    // object 3 to index 1. When the released object is itself the last, its entry is already null
    // and must not be touched.
    if (index + 1 != _objects.size()) {
        _objects[index] = std::move(_objects.back());
        _objects[index]->_sceneIndex = index;
    }
    _objects.pop_back();
    return owned;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->_scene = this;
    object->_sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
}

// Changes storage and the objects' scene pointer only; transform links and both root lists stay as
// they are, for the caller to update.
void Scene::MoveTree(SceneObject& root, Scene& to) {
    Scene& from = root.GetScene();
    if (&from == &to) return;
    to.Adopt(from.Release(root));
    for (Transform* child : root.GetTransform().Children()) MoveTree(child->Owner(), to);
}

void Scene::AddRoot(Transform& root, int index) {
    if (index < 0 || index > static_cast<int>(_roots.size()))
        index = static_cast<int>(_roots.size());
    _roots.insert(_roots.begin() + index, &root);
}

void Scene::RemoveRoot(Transform& root) {
    _roots.erase(std::remove(_roots.begin(), _roots.end(), &root), _roots.end());
}

void Scene::DestroyAllSilently() {
    // Children hold raw links to parents: clear the links, then free in any order.
    for (auto& object : _objects) {
        object->_transform->_parent = nullptr;
        object->_transform->_children.clear();
    }
    _roots.clear();
    _objects.clear();
}

}  // namespace engine
