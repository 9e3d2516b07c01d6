/*
 * Builds scene objects from a parsed JSON document, a limited number per call. Begin checks the
 * document, counts its objects and puts the roots on a stack; Step pops one piece of work at a
 * time, and BuildObject makes the object, fills it in and pushes its children. References to the
 * file's own objects are queued and resolved once the stack is empty, since they may name objects
 * that come later. Faults are thrown as SerialError and leave Step as a failed Result. The stack
 * points into _document, which must therefore stay unchanged while building.
 */
#include "engine/serial/TreeBuilder.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/serial/AssetName.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/NearNames.h"
#include "engine/serial/SerialError.h"

namespace engine {

using nlohmann::json;

namespace {
// Deeper files are refused: building, copying and destroying trees recurse per level.
constexpr int kMaxDepth = 256;

// `pointer` is the top object's, named when the children below it nest too deep.
size_t CountObjects(const json& node, const std::string& pointer, int depth = 0) {
    // The top object is at depth 0, so 256 levels of children below it pass and the 257th is
    // refused.
    if (depth > kMaxDepth)
        throw SerialError(pointer, "children nest more than " + std::to_string(kMaxDepth) +
                                       " levels deep below this object");
    // Each node counts as one even if it is no object, as it still takes one turn on the stack,
    // where BuildObject refuses it. A root with two children, one of which has a child of its own,
    // gives 4.
    size_t count = 1;
    if (node.is_object())
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (const json& child : *it) count += CountObjects(child, pointer, depth + 1);
    return count;
}

// Returns a reference into the JSON value, so the result lives only as long as that value does.
const std::string& StringValue(const json& value, std::string_view what,
                               const std::string& pointer) {
    if (!value.is_string())
        throw SerialError(pointer, "expected " + std::string(what) + ", got " + Describe(value));
    return value.get_ref<const std::string&>();
}

std::vector<std::string_view> Names(auto begin, auto end) {
    return std::vector<std::string_view>(begin, end);
}
}  // namespace

TreeBuilder::TreeBuilder(World& world, AssetSource& assets, Scene& target, std::string file,
                         json document, Shape shape)
    : ReferenceResolver(assets),
      _world(world),
      _scene(target),
      _file(std::move(file)),
      _document(std::move(document)),
      _shape(shape) {}

Error TreeBuilder::Fail(const SerialError& error) const {
    return Error{_file + ": " + ShowPointer(error.pointer) + ": " + error.text};
}

float TreeBuilder::Fraction() const {
    if (_done) return 1;
    // The extra 1 stands for resolving the references: with 3 of 3 objects built this is 3/4, and
    // 1 is reported only when _done is set. It also keeps the divisor above zero before Begin and
    // for a scene without roots.
    return static_cast<float>(_built) / static_cast<float>(_total + 1);
}

void TreeBuilder::Begin() {
    _begun = true;
    if (_shape == Shape::Template) {
        // A template document is itself the one root object; whether it is a JSON object at all is
        // checked in BuildObject.
        _total = CountObjects(_document, "");
        _stack.push_back({&_document, "", nullptr});
        return;
    }
    if (!_document.is_object())
        throw SerialError("",
                          "expected a scene: {\"roots\": [objects]}, got " + Describe(_document));
    CheckKeys(_document, {"roots"}, "a scene", "");
    auto roots = _document.find("roots");
    if (roots == _document.end()) throw SerialError("", "a scene needs \"roots\": [objects]");
    if (!roots->is_array())
        throw SerialError("/roots", "expected an array of objects, got " + Describe(*roots));
    _total = 0;
    // Pushed from last to first, so the first root is on top of the stack and gets built first:
    // roots A, B, C are pushed as C, B, A. An empty array pushes nothing, and Step then finishes
    // at once.
    for (size_t i = roots->size(); i-- > 0;) {
        _total += CountObjects((*roots)[i], PointerTo("/roots", i));
        _stack.push_back({&(*roots)[i], PointerTo("/roots", i), nullptr});
    }
}

// Gives true when the whole tree is built and false when work is left. Five objects with a budget
// of 2 take three calls, building 2, 2 and 1, and the last one also resolves the references.
// Children pushed during a call can be built in that same call. An included template costs one
// unit, however many objects it holds.
Result<bool> TreeBuilder::Step(size_t budget) {
    try {
        if (_done) return true;
        if (!_begun) Begin();
        for (size_t n = 0; n < budget && !_stack.empty(); ++n) {
            // Moved out before the pop because BuildObject pushes children onto the same stack,
            // which would leave a reference to the old top dangling.
            const Work work = std::move(_stack.back());
            _stack.pop_back();
            BuildObject(work);
            ++_built;
        }
        if (!_stack.empty()) return false;
        ResolveReferences();
        _done = true;
        return true;
    } catch (const SerialError& e) {
        return Fail(e);
    }
}

Result<void> TreeBuilder::Build() {
    // -1 as a size_t is the largest value, so a single Step runs until the stack is empty.
    auto done = Step(static_cast<size_t>(-1));
    if (!done) return done.GetError();
    return {};
}

// The order of steps matters. Components listed here are added before the overrides run, so an
// override of the included root can reach them. Children are only queued at the end, so override
// paths see the template's own objects and not the children this node adds.
void TreeBuilder::BuildObject(const Work& work) {
    const json& node = *work.node;
    if (!node.is_object())
        throw SerialError(work.pointer,
                          "expected a scene object (a JSON object), got " + Describe(node));
    CheckKeys(node,
              {"name", "tag", "layer", "active", "transform", "components", "children", "template",
               "overrides"},
              "a scene object", work.pointer);
    const bool included = node.contains("template");
    if (!included && node.contains("overrides"))
        throw SerialError(PointerTo(work.pointer, "overrides"),
                          "overrides belong to a template included in place; this object has no "
                          "\"template\"");
    SceneObject& object =
        included ? Include(node, work) : _scene.CreateObject("Object", work.parent);
    if (!work.parent) _roots.push_back(&object);
    // The four keys left out here have steps of their own around this loop.
    for (const auto& [key, value] : node.items())
        if (key != "components" && key != "children" && key != "template" && key != "overrides")
            ApplyHeaderKey(object, key, value, PointerTo(work.pointer, key));
    if (auto it = node.find("components"); it != node.end())
        AddComponents(object, *it, PointerTo(work.pointer, "components"));
    if (auto it = node.find("overrides"); it != node.end())
        ApplyOverrides(object, *it, PointerTo(work.pointer, "overrides"));
    if (auto it = node.find("children"); it != node.end()) {
        const std::string at = PointerTo(work.pointer, "children");
        if (!it->is_array())
            throw SerialError(at, "expected an array of objects, got " + Describe(*it));
        // Reversed onto the stack, so siblings are made in file order.
        for (size_t i = it->size(); i-- > 0;)
            _stack.push_back({&(*it)[i], PointerTo(at, i), &object.GetTransform()});
    }
}

// The stored template is only read; the new instance goes under the parent, or into the scene as a
// root when there is none. A bad name and a failed lookup are both reported at the "template" key.
SceneObject& TreeBuilder::Include(const json& node, const Work& work) {
    const std::string at = PointerTo(work.pointer, "template");
    auto name = CheckAssetName(StringValue(node["template"], "a template name", at));
    if (!name) throw SerialError(at, name.ErrorMessage());
    auto stored = Assets().Template(name.Value());
    if (!stored) throw SerialError(at, stored.ErrorMessage());
    const SceneObject& original = *stored.Value();
    return work.parent ? _world.Instantiate(original, work.parent)
                       : _world.Instantiate(original, _scene);
}

// Serves an object's own keys as well as overrides. ApplyOverrides passes on only active, tag,
// layer and transform, so "name" there is taken for a component type.
void TreeBuilder::ApplyHeaderKey(SceneObject& object, const std::string& key, const json& value,
                                 const std::string& pointer) {
    if (key == "name") {
        object.SetName(StringValue(value, "a name", pointer));
    } else if (key == "tag") {
        const std::string& tag = StringValue(value, "a tag", pointer);
        if (!IsKnownTag(tag))
            throw SerialError(pointer,
                              "unknown tag '" + tag + "'" +
                                  NearNames(tag, Names(kTagNames.begin(), kTagNames.end())));
        object.SetTag(tag);
    } else if (key == "layer") {
        if (value.is_number_integer() || value.is_number_unsigned()) {
            // Checked as 64 bits before narrowing: 4294967296 cast straight to int would become
            // layer 0. An unsigned value too large for int64_t turns negative and is refused too.
            // A number such as 3.0 is no integer and fails below as a layer name.
            const int64_t layer = value.get<int64_t>();
            if (layer < 0 || layer > 31)
                throw SerialError(pointer, "layer " + value.dump() + " is not in 0..31");
            object.SetLayer(static_cast<int>(layer));
            return;
        }
        const std::string& name = StringValue(value, "a layer name", pointer);
        const int layer = NameToLayer(name);
        if (layer < 0)
            throw SerialError(pointer,
                              "unknown layer '" + name + "'" +
                                  NearNames(name, Names(kLayerNames.begin(), kLayerNames.end())));
        object.SetLayer(layer);
    } else if (key == "active") {
        if (!value.is_boolean())
            throw SerialError(pointer, "expected true or false, got " + Describe(value));
        object.SetActive(value.get<bool>());
    } else if (key == "transform") {
        ApplyTransform(object, value, pointer);
    } else {
        throw SerialError(pointer, "'" + key + "' cannot be overridden");
    }
}

// A part that is not given stays as it is, so an override with only "position" keeps the
// template's rotation and scale. Each part is read into a local first and reaches the transform
// through its setter only if the read did not throw.
void TreeBuilder::ApplyTransform(SceneObject& object, const json& value,
                                 const std::string& pointer) {
    if (!value.is_object())
        throw SerialError(
            pointer, "expected {\"position\", \"rotation\", \"scale\"}, got " + Describe(value));
    CheckKeys(value, {"position", "rotation", "scale"}, "a transform", pointer);
    Transform& t = object.GetTransform();
    Vec3 v;
    Quat q;
    if (auto it = value.find("position"); it != value.end()) {
        Reader().Read(*it, {&FieldTypeOf<Vec3>(), &v}, PointerTo(pointer, "position"));
        t.SetLocalPosition(v);
    }
    if (auto it = value.find("rotation"); it != value.end()) {
        Reader().Read(*it, {&FieldTypeOf<Quat>(), &q}, PointerTo(pointer, "rotation"));
        t.SetLocalRotation(q);
    }
    if (auto it = value.find("scale"); it != value.end()) {
        Reader().Read(*it, {&FieldTypeOf<Vec3>(), &v}, PointerTo(pointer, "scale"));
        t.SetLocalScale(v);
    }
}

void TreeBuilder::AddComponents(SceneObject& object, const json& list, const std::string& pointer) {
    if (!list.is_array())
        throw SerialError(pointer, "expected an array of components, got " + Describe(list));
    const ComponentRegistry& registry = _world.Components();
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string at = PointerTo(pointer, i);
        if (!entry.is_object() || !entry.contains("type"))
            throw SerialError(at, "expected a component: {\"type\": \"Name\", fields...}, got " +
                                      Describe(entry));
        const std::string& name =
            StringValue(entry["type"], "a component type name", PointerTo(at, "type"));
        const ComponentType* type = registry.Find(name);
        if (!type)
            throw SerialError(PointerTo(at, "type"), "unknown component type '" + name + "'" +
                                                         NearNames(name, registry.Names()));
        Component* component = nullptr;
        // The object already has a transform, so this entry fills in the existing one instead of
        // adding another.
        if (type == &ComponentType::Of<Transform>()) {
            component = &object.GetTransform();
        } else {
            component = object.AddComponent(*type);
            if (!component)
                throw SerialError(PointerTo(at, "type"),
                                  "component type '" + name + "' cannot be made from a file");
            // The component just added may have become the object's transform. The set remembers
            // each object this happened to, so the first such entry passes and the second fails to
            // insert and is refused.
            if (component == &object.GetTransform() && !_ownTransform.insert(&object).second)
                throw SerialError(at, "a second transform component on one object");
        }
        FieldList fields;
        component->Reflect(fields);
        // "type" is passed along because it stands among the fields in the entry but is no field
        // of the component.
        Reader().ReadFields(entry, fields, name, at, {"type"});
    }
}

// Each key is a path from the instance, with "" or "." for the instance itself, and each value
// maps header keys or component type names to what they change. In {"Arm": {"active": false}} the
// child Arm is found first and then switched off.
void TreeBuilder::ApplyOverrides(SceneObject& instance, const json& overrides,
                                 const std::string& pointer) {
    if (!overrides.is_object())
        throw SerialError(pointer,
                          "expected {\"path/in/template\": {\"Component\": {fields}}}, "
                          "got " +
                              Describe(overrides));
    for (const auto& [path, recipe] : overrides.items()) {
        const std::string at = PointerTo(pointer, path);
        SceneObject& target = FindPath(path, &instance, at);
        if (!recipe.is_object())
            throw SerialError(at, "expected {\"Component\": {fields}}, got " + Describe(recipe));
        for (const auto& [key, value] : recipe.items()) {
            const std::string keyAt = PointerTo(at, key);
            if (key == "active" || key == "tag" || key == "layer" || key == "transform") {
                ApplyHeaderKey(target, key, value, keyAt);
                continue;
            }
            Component* component = nullptr;
            // The first component with this type name is taken; a second one of the same type
            // cannot be reached from here.
            for (size_t i = 0; i < target.ComponentCount() && !component; ++i)
                if (target.ComponentAt(i).Type().name == key) component = &target.ComponentAt(i);
            if (!component) {
                // The hint starts from the header keys, since they are as valid here as the
                // component names.
                std::vector<std::string_view> names = {"active", "tag", "layer", "transform"};
                for (size_t i = 0; i < target.ComponentCount(); ++i)
                    names.push_back(target.ComponentAt(i).Type().name);
                throw SerialError(keyAt, "'" + path + "' has no " + key + " component to override" +
                                             NearNames(key, names));
            }
            // Two spellings of one path can lead to the same component: "Arm" and "./Arm" are
            // different JSON keys, but FindPath drops the "./". The set catches this by the
            // component's address.
            if (!_overridden.insert(component).second)
                throw SerialError(keyAt, "this " + key + " is overridden twice");
            if (!value.is_object())
                throw SerialError(keyAt, "expected an object of fields, got " + Describe(value));
            FieldList fields;
            component->Reflect(fields);
            Reader().ReadFields(value, fields, key, keyAt);
        }
    }
}

// Walks a slash-separated path by object names. With from set, the path starts among its children.
// With null, a template's path starts below its root, whose name is not part of it, while a
// scene's path begins with the name of a root. "Arm/Hand" takes the segment "Arm" up to the slash
// at 3, then starts again at 4 and returns "Hand".
SceneObject& TreeBuilder::FindPath(std::string_view path, SceneObject* from,
                                   const std::string& pointer) {
    if (path.starts_with("./")) path.remove_prefix(2);
    if (path.empty() || path == ".") {
        if (from) return *from;
        if (_shape == Shape::Template && !_roots.empty()) return *_roots.front();
        throw SerialError(pointer, "a scene has several roots: start the path with a root's name");
    }
    if (!from && _shape == Shape::Template) from = _roots.front();
    SceneObject* at = from;
    // Captures at by reference, so a message names the level the walk had reached when it failed.
    const auto where = [&at] { return at ? "'" + at->Name() + "'" : std::string("the scene"); };
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == path.npos ? path.npos : slash - start);
        SceneObject* found = nullptr;
        const auto& candidates = at ? at->GetTransform().Children() : _scene.Roots();
        // The loop goes on after a match so that a second sibling of the same name is noticed.
        // Equal names elsewhere in the tree do no harm, as only the segments on the path are
        // compared.
        for (Transform* t : candidates) {
            if (t->Owner().Name() != segment) continue;
            if (found)
                throw SerialError(pointer, "'" + std::string(path) + "' is ambiguous: " + where() +
                                               " has more than one '" + std::string(segment) + "'");
            found = &t->Owner();
        }
        if (!found) {
            std::vector<std::string_view> names;
            for (Transform* t : candidates) names.push_back(t->Owner().Name());
            throw SerialError(pointer, "'" + std::string(path) + "' names nothing: " + where() +
                                           " has no '" + std::string(segment) + "'" +
                                           NearNames(segment, names));
        }
        at = found;
        if (slash == path.npos) return *at;
        start = slash + 1;
    }
}

// Called while fields are being read, when the target may not exist yet. The queued FieldRef
// points at the field itself, so its owner has to stay in place until ResolveReferences; the
// pointer is kept so that a later error still names the place in the file.
void TreeBuilder::ReadInnerReference(std::string path, std::string component, FieldRef field,
                                     const std::string& pointer) {
    _references.push_back({std::move(path), std::move(component), field, pointer});
}

// Runs in the Step that empties the stack and outside its budget, so all references are resolved
// in one call. The paths start from the top of the file, not from the object that holds the
// reference.
void TreeBuilder::ResolveReferences() {
    for (const PendingReference& r : _references) {
        SceneObject& target = FindPath(r.path, nullptr, r.pointer);
        StoreObjectOrComponent(target, r.component, r.field, "'" + r.path + "'", r.pointer);
    }
    _references.clear();
}

}  // namespace engine
