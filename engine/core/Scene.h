#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class World;

// Owns a set of scene objects. A scene attached to a World runs (its components get hooks);
// a detached one only stores objects (a template's contents, a scene being loaded).
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    World* GetWorld() const { return _world; }
    bool IsRunning() const { return _world != nullptr; }

    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<Transform*>& Roots() const { return _roots; }
    size_t ObjectCount() const { return _objects.size(); }
    // A root by name, or a descendant by "root/child/grandchild"; nullptr when none.
    SceneObject* Find(std::string_view path) const;

private:
    friend class SceneObject;
    friend class Transform;
    friend class World;

    // Linked as the last child of `parent` (a root when null) without hooks: for copies
    // being built. `transform` replaces the plain one (a copy of a rect, say).
    SceneObject& CreateObjectUnder(std::string name, Transform* parent,
                                   std::unique_ptr<Transform> transform = nullptr);
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    void Adopt(std::unique_ptr<SceneObject> object);
    // Moves an object and all its descendants into another scene's storage.
    static void MoveTree(SceneObject& root, Scene& to);
    void AddRoot(Transform& root, int index = -1);
    void RemoveRoot(Transform& root);
    // Removes the subtree's objects from storage without hooks (storage scenes, shutdown).
    void DestroyAllSilently();

    std::string _name;
    World* _world = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Transform*> _roots;
};

}  // namespace engine
