/*
 * Turns live objects into ordered JSON, and on request into text, in two walks over the same tree.
 * TreeNamer goes first and records a path for each object and component; ObjectJson then writes
 * the values through a FieldWriter built on that namer. The naming walk has to finish before the
 * writing walk starts, because a field may refer to an object that comes later in the tree. Values
 * equal to their defaults are left out, so a plain object shrinks to little more than its name.
 */
#include "engine/serial/TreeDump.h"

#include <unordered_map>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

using json = nlohmann::ordered_json;

namespace {

// Inside the tree by path; outside through the given namer.
class TreeNamer final : public ObjectNamer {
public:
    // The outside namer may be null and is not owned; it has to outlive this object.
    explicit TreeNamer(const ObjectNamer* outside) : _outside(outside) {}

    // Walks depth first and extends the path by one name per level. Under a root added as ".", a
    // child Arm is recorded as "Arm" and its child Hand as "Arm/Hand"; the root's own name appears
    // in neither.
    void Add(const SceneObject& object, const std::string& path) {
        // The empty second half marks an object rather than a component, and Name then leaves out
        // the "component" key.
        _paths[&object] = {path, ""};
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            const Component& c = object.ComponentAt(i);
            _paths[&c] = {path, std::string(c.Type().name)};
        }
        for (Transform* child : object.GetTransform().Children()) {
            const std::string& name = child->Owner().Name();
            Add(child->Owner(), path == "." ? name : path + "/" + name);
        }
    }

    json Name(const Object& object) const override {
        if (auto it = _paths.find(&object); it != _paths.end()) {
            json ref{{"ref", it->second.first}};
            if (!it->second.second.empty()) ref["component"] = it->second.second;
            return ref;
        }
        if (_outside) return _outside->Name(object);
        return json{{"external", object.Name()}};
    }

private:
    const ObjectNamer* _outside;
    std::unordered_map<const Object*, std::pair<std::string, std::string>> _paths;
};

json ComponentJson(const Component& component, const FieldWriter& writer) {
    json out{{"type", std::string(component.Type().name)}};
    FieldList fields;
    // Reflect is not const, hence the cast; the fields it lists are only handed to the writer
    // here.
    const_cast<Component&>(component).Reflect(fields);
    json values = writer.WriteFields(fields);
    // The field values sit beside "type" in one flat object, and since the JSON type keeps
    // insertion order, "type" stays first.
    for (auto& [key, value] : values.items()) out[key] = std::move(value);
    return out;
}

// Writes only the parts that differ from identity. An untouched transform gives an empty object,
// which ObjectJson drops altogether.
json TransformJson(const Transform& t) {
    json out = json::object();
    const Vec3 p = t.LocalPosition(), s = t.LocalScale();
    const Quat q = t.LocalRotation();
    if (p != Vec3(0)) out["position"] = {ShortFloat(p.x), ShortFloat(p.y), ShortFloat(p.z)};
    if (q != Quat(1, 0, 0, 0)) out["rotation"] = RotationJson(q);
    if (s != Vec3(1)) out["scale"] = {ShortFloat(s.x), ShortFloat(s.y), ShortFloat(s.z)};
    return out;
}

json ObjectJson(const SceneObject& object, const FieldWriter& writer) {
    json out{{"name", object.Name()}};
    if (object.Tag() != "Untagged") out["tag"] = object.Tag();
    if (object.Layer() != 0) {
        const std::string_view layer = LayerToName(object.Layer());
        // A layer without a name is written as its number, so it is not lost.
        out["layer"] = layer.empty() ? json(object.Layer()) : json(std::string(layer));
    }
    if (!object.ActiveSelf()) out["active"] = false;
    if (json t = TransformJson(object.GetTransform()); !t.empty()) out["transform"] = t;
    json components = json::array();
    // A plain Transform is fully covered by "transform", so the list starts after slot 0, which it
    // occupies. A transform of another type starts the list at 0, so that its type name and fields
    // are written as well.
    const bool ownTransform = &object.GetTransform().Type() != &ComponentType::Of<Transform>();
    for (size_t i = ownTransform ? 0 : 1; i < object.ComponentCount(); ++i)
        components.push_back(ComponentJson(object.ComponentAt(i), writer));
    if (!components.empty()) out["components"] = std::move(components);
    json children = json::array();
    for (Transform* child : object.GetTransform().Children())
        children.push_back(ObjectJson(child->Owner(), writer));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

// Like dump(2), with arrays of plain values on one line: vectors read as [1.0, 2.0, 3.0].
void Pretty(const json& value, int indent, std::string& out) {
    const auto pad = [&out](int n) { out.append(static_cast<size_t>(n), ' '); };
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        size_t i = 0;
        for (const auto& [key, item] : value.items()) {
            pad(indent + 2);
            // Dumping the key as a JSON string adds the quotes and escapes.
            out += json(key).dump() + ": ";
            Pretty(item, indent + 2, out);
            out += ++i < value.size() ? ",\n" : "\n";
        }
        pad(indent);
        out += "}";
        return;
    }
    if (value.is_array() && !value.empty()) {
        // One nested array or object is enough to break the whole array over lines: [1, 2] stays
        // on one line, while [[1, 2], [3, 4]] puts each inner pair on its own.
        bool flat = true;
        for (const json& item : value) flat = flat && item.is_primitive();
        if (flat) {
            out += "[";
            for (size_t i = 0; i < value.size(); ++i) {
                if (i) out += ", ";
                // The replace handler writes a substitute character for invalid UTF-8, where the
                // default handler would throw and lose the dump.
                out += value[i].dump(-1, ' ', false, json::error_handler_t::replace);
            }
            out += "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < value.size(); ++i) {
            pad(indent + 2);
            Pretty(value[i], indent + 2, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        pad(indent);
        out += "]";
        return;
    }
    // Empty objects and arrays fail both tests above and end here too, as {} and [].
    out += value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string PrettyText(const json& value) {
    std::string out;
    Pretty(value, 0, out);
    out += "\n";
    return out;
}

}  // namespace

json TreeJson(const SceneObject& root, const ObjectNamer* outside) {
    TreeNamer namer(outside);
    namer.Add(root, ".");
    return ObjectJson(root, FieldWriter(namer));
}

json SceneJson(const Scene& scene, const ObjectNamer* outside) {
    TreeNamer namer(outside);
    // Every root is named before the first is written, so roots can refer to each other in either
    // direction. Paths here begin with the root's own name, unlike in TreeJson.
    for (Transform* root : scene.Roots()) namer.Add(root->Owner(), root->Owner().Name());
    const FieldWriter writer(namer);
    json roots = json::array();
    for (Transform* root : scene.Roots()) roots.push_back(ObjectJson(root->Owner(), writer));
    return json{{"roots", std::move(roots)}};
}

std::string DumpTree(const SceneObject& root, const ObjectNamer* outside) {
    return PrettyText(TreeJson(root, outside));
}

std::string DumpScene(const Scene& scene, const ObjectNamer* outside) {
    return PrettyText(SceneJson(scene, outside));
}

}  // namespace engine
