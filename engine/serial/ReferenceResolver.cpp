/*
 * Turns a JSON reference into an object pointer stored in a field. ReadReference picks the form by
 * the first key present, in the order ref, asset, make: a ref goes to a virtual that subclasses
 * may override, an asset is looked up by name, and a make builds an inline asset that is kept here
 * until TakeMadeAssets moves it out. The field's type has the last word through setObject, which
 * answers false when an object does not fit.
 */
#include "engine/serial/ReferenceResolver.h"

#include "engine/core/SceneObject.h"
#include "engine/serial/AssetName.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/MakeParams.h"
#include "engine/serial/NearNames.h"
#include "engine/serial/SerialError.h"

namespace engine {

using nlohmann::json;

namespace {
std::string ComponentList(const SceneObject& object) {
    std::string out;
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        out += (i ? ", " : "") + std::string(object.ComponentAt(i).Type().name);
    return out;
}

// A missing key gives an empty string, so an absent "component" and an empty one mean the same to
// the callers.
std::string StringKey(const json& value, std::string_view key, const std::string& pointer) {
    auto it = value.find(key);
    if (it == value.end()) return {};
    if (!it->is_string())
        throw SerialError(PointerTo(pointer, key), "expected a string, got " + Describe(*it));
    return it->get<std::string>();
}
}  // namespace

// With a component name, the first component of that type name decides: if it does not fit the
// field, the search ends with an error even when another of the same name follows. Without one,
// the object itself is tried first and then its components in order, so a field that accepts
// several of them gets the earliest.
void ReferenceResolver::StoreObjectOrComponent(SceneObject& object, const std::string& component,
                                               FieldRef field, std::string_view what,
                                               const std::string& pointer) {
    const FieldType& type = *field.type;
    const std::string wanted = TypeLabel(*type.targetType);
    if (!component.empty()) {
        std::vector<std::string_view> names;
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            Component& c = object.ComponentAt(i);
            if (c.Type().name != component) {
                names.push_back(c.Type().name);
                continue;
            }
            if (type.setObject(field.value, &c)) return;
            throw SerialError(
                pointer, "a " + component + " does not fit this field, which holds a " + wanted);
        }
        // Every component has been passed over by now, so names holds all their types for the
        // hint.
        throw SerialError(pointer, std::string(what) + " has no " + component + " component" +
                                       NearNames(component, names));
    }
    if (type.setObject(field.value, &object)) return;
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (type.setObject(field.value, &object.ComponentAt(i))) return;
    throw SerialError(pointer, "this field holds a " + wanted + " and " + std::string(what) +
                                   " has none (it has: " + ComponentList(object) + ")");
}

// Throws for every path; TreeBuilder overrides it to queue the reference instead.
void ReferenceResolver::ReadInnerReference(std::string path, std::string, FieldRef,
                                           const std::string& pointer) {
    throw SerialError(pointer, "{\"ref\": \"" + path +
                                   "\"} needs a scene or template file to point into; an asset "
                                   "file can name other assets with {\"asset\": ...}");
}

void ReferenceResolver::ReadReference(const json& value, FieldRef field,
                                      const std::string& pointer) {
    constexpr std::string_view form =
        "a reference: null, {\"ref\": \"path\"}, {\"asset\": \"name\"} or {\"make\": \"kind\", "
        "...}";
    if (!value.is_object())
        throw SerialError(pointer, "expected " + std::string(form) + ", got " + Describe(value));
    const FieldType& type = *field.type;
    if (value.contains("ref")) {
        CheckKeys(value, {"ref", "component"}, "a reference", pointer);
        ReadInnerReference(StringKey(value, "ref", pointer), StringKey(value, "component", pointer),
                           field, pointer);
        return;
    }
    if (value.contains("asset")) {
        CheckKeys(value, {"asset", "component"}, "an asset reference", pointer);
        const std::string at = PointerTo(pointer, "asset");
        const std::string component = StringKey(value, "component", pointer);
        auto name = CheckAssetName(StringKey(value, "asset", pointer));
        if (!name) throw SerialError(at, name.ErrorMessage());
        auto found = _assets.FindAsset(name.Value(), *type.targetType);
        if (!found) throw SerialError(at, found.ErrorMessage());
        Object* asset = found.Value();
        // An asset that is a SceneObject may fill the field with itself or with one of its
        // components; any other asset is stored whole and refuses a component name.
        if (auto* root = dynamic_cast<SceneObject*>(asset)) {
            StoreObjectOrComponent(*root, component, field, "template '" + name.Value() + "'",
                                   pointer);
            return;
        }
        if (!component.empty())
            throw SerialError(PointerTo(pointer, "component"),
                              "asset '" + name.Value() + "' is a " + TypeLabel(typeid(*asset)) +
                                  ", not a template: it has no components");
        if (!type.setObject(field.value, asset))
            throw SerialError(at, "asset '" + name.Value() + "' is a " + TypeLabel(typeid(*asset)) +
                                      "; this field holds a " + TypeLabel(*type.targetType));
        return;
    }
    if (value.contains("make")) {
        if (!value["make"].is_string())
            throw SerialError(PointerTo(pointer, "make"),
                              "expected the name of a maker, got " + Describe(value["make"]));
        // The whole JSON value is the key, so two recipes match only when all their parameters are
        // equal; the order of keys does not count. If the earlier asset does not fit this field,
        // control goes on to make another.
        if (auto it = _madeByRecipe.find(value); it != _madeByRecipe.end())
            if (type.setObject(field.value, _made[it->second].object.get())) return;
        MakeParams params(value, pointer, _reader);
        auto made = _assets.MakeAsset(*type.targetType, params);
        params.Finish();
        if (!made) throw SerialError(PointerTo(pointer, "make"), made.ErrorMessage());
        std::unique_ptr<Object> object = std::move(made).Value();
        // The field gets the raw pointer first and _made takes ownership below; on a throw here
        // the unique_ptr destroys the object.
        if (!object || !type.setObject(field.value, object.get()))
            throw SerialError(
                pointer, "maker '" + params.Kind() + "' gave no " + TypeLabel(*type.targetType));
        // The size before the push is the new asset's index: with two made so far, this one is 2.
        // emplace leaves an existing entry alone, so a recipe made again for another type keeps
        // pointing to its first asset.
        _madeByRecipe.emplace(value, _made.size());
        _made.push_back({std::move(object), value});
        return;
    }
    if (value.contains("external"))
        throw SerialError(pointer, "this points to " + Describe(value["external"]) +
                                       ", an object outside the file, which a file cannot name");
    throw SerialError(pointer, "expected " + std::string(form) +
                                   ", got an object with none of "
                                   "ref, asset or make");
}

}  // namespace engine
