#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Result.h"

namespace engine {

class MakeParams;
class SceneObject;

// An inline asset a file made ({"make": ...}), with the recipe it was made from (for dumps).
struct MadeAsset {
    std::unique_ptr<Object> object;
    nlohmann::json recipe;
};

// What reading a file needs from the outside: templates and assets by name, and the makers of
// inline assets. The asset database is the one real source.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The stored tree of a template, loaded once and shared.
    virtual Result<const SceneObject*> Template(std::string_view name) = 0;
    // An asset by name for a reference to `target` (a template gives its root object).
    virtual Result<Object*> FindAsset(std::string_view name, const std::type_info& target) = 0;
    // A new inline asset of `target`'s type from the maker registered for params.Kind().
    virtual Result<std::unique_ptr<Object>> MakeAsset(const std::type_info& target,
                                                      MakeParams& params) = 0;
};

}  // namespace engine
