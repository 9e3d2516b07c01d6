#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/AssetSource.h"
#include "engine/serial/FieldReader.h"

namespace engine {

class SceneObject;

// Reads reference values for one file: assets by name and inline assets through the asset
// source; references into the file's own objects are left to subclasses that build a tree.
class ReferenceResolver : public ReferenceReader {
public:
    explicit ReferenceResolver(AssetSource& assets) : _assets(assets), _reader(*this) {}

    void ReadReference(const nlohmann::json& value, FieldRef field,
                       const std::string& pointer) override;
    const FieldReader& Reader() const { return _reader; }
    // The inline assets made so far; the caller becomes their owner.
    std::vector<MadeAsset> TakeMadeAssets() {
        _madeByRecipe.clear();
        return std::move(_made);
    }

    // Stores the object, or its component named `component` (or, unnamed, the first one that
    // fits the field). `what` names the object in messages.
    static void StoreObjectOrComponent(SceneObject& object, const std::string& component,
                                       FieldRef field, std::string_view what,
                                       const std::string& pointer);

protected:
    AssetSource& Assets() const { return _assets; }
    // {"ref": path, "component": type}: this default refuses, as a file without a tree of its
    // own has nothing to point into.
    virtual void ReadInnerReference(std::string path, std::string component, FieldRef field,
                                    const std::string& pointer);

private:
    AssetSource& _assets;
    FieldReader _reader;
    std::vector<MadeAsset> _made;
    // Inline assets are only read: the same recipe twice in a file gives the first one's asset
    // (a scene names the same box or sphere many times).
    std::map<nlohmann::json, size_t> _madeByRecipe;  // into _made
};

}  // namespace engine
