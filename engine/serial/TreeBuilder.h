#pragma once
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/serial/ReferenceResolver.h"
#include "engine/serial/SerialError.h"

namespace engine {

class Component;
class Scene;
class SceneObject;
class Transform;
class World;

// Builds the objects of one scene or template file into a detached scene, a few at a time if
// asked, then resolves the file's inner references. A failure leaves the target scene to be
// thrown away whole by the caller: nothing half-built is ever handed on.
class TreeBuilder final : private ReferenceResolver {
public:
    // A template file is one object; a scene file is {"roots": [objects]}.
    enum class Shape { Template, Scene };

    TreeBuilder(World& world, AssetSource& assets, Scene& target, std::string file,
                nlohmann::json document, Shape shape);

    // Builds up to `budget` objects (a template included in place counts as one); true once
    // everything is built and every reference resolved.
    Result<bool> Step(size_t budget);
    Result<void> Build();
    // Built objects over all objects of the file, 0..1.
    float Fraction() const;
    // The template file's root once built.
    SceneObject* Root() const { return _roots.empty() ? nullptr : _roots.front(); }
    using ReferenceResolver::TakeMadeAssets;

private:
    struct Work {
        const nlohmann::json* node;
        std::string pointer;
        Transform* parent;
    };
    struct PendingReference {
        std::string path;
        std::string component;
        FieldRef field;
        std::string pointer;
    };

    void Begin();
    void BuildObject(const Work& work);
    SceneObject& Include(const nlohmann::json& node, const Work& work);
    void ApplyHeaderKey(SceneObject& object, const std::string& key, const nlohmann::json& value,
                        const std::string& pointer);
    void ApplyTransform(SceneObject& object, const nlohmann::json& value,
                        const std::string& pointer);
    void AddComponents(SceneObject& object, const nlohmann::json& list, const std::string& pointer);
    void ApplyOverrides(SceneObject& instance, const nlohmann::json& overrides,
                        const std::string& pointer);
    SceneObject& FindPath(std::string_view path, SceneObject* from, const std::string& pointer);
    void ResolveReferences();
    void ReadInnerReference(std::string path, std::string component, FieldRef field,
                            const std::string& pointer) override;
    Error Fail(const SerialError& error) const;

    World& _world;
    Scene& _scene;
    std::string _file;
    nlohmann::json _document;
    Shape _shape;
    bool _begun = false;
    bool _done = false;
    std::vector<Work> _stack;
    size_t _built = 0;
    size_t _total = 1;
    std::vector<SceneObject*> _roots;
    std::vector<PendingReference> _references;
    // Reading a field twice could move list elements a pending reference points into.
    std::set<const Component*> _overridden;
    std::set<const SceneObject*> _ownTransform;
};

}  // namespace engine
