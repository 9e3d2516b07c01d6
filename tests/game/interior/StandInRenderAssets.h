/*
 * Teaches an asset database to build meshes from parameters and to load materials and sprites from
 * files. Makers and loaders are keyed by a shape name or a file ending, and the database calls
 * them when an asset asks for one. A loader checks its input step by step and returns a failure
 * that names the file, so a bad material does not end in an exception or a default look. The two
 * functions are separate, so a caller can take the sprites without the rest; call them before
 * loading such assets.
 */
#pragma once
// Loaders for what the furniture files name until the render module registers its own: the
// procedural meshes they make ({"make": "box", ...}) and material files ({"shader", "color"}).
// Only what those files use; anything else fails the load with word of why.
#include <cstdint>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Meshes.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/serial/AssetDatabase.h"

namespace interiortest {

inline void RegisterStandInRenderAssets(engine::AssetDatabase& assets) {
    using Made = engine::Result<std::unique_ptr<engine::Mesh>>;
    assets.RegisterMaker<engine::Mesh>("box", [](engine::MakeParams& p) -> Made {
        engine::Vec3 size{1};
        p.Read("size", size);
        return engine::meshes::Box(size);
    });
    assets.RegisterMaker<engine::Mesh>("cylinder", [](engine::MakeParams& p) -> Made {
        float radius = 0.5f, height = 1;
        int segments = 24;
        p.Read("radius", radius), p.Read("height", height), p.Read("segments", segments);
        // A full turn from 0 to 360 degrees makes the segment a whole cylinder.
        return engine::meshes::CylinderSegment(radius, height, 0, 360, segments);
    });
    assets.RegisterMaker<engine::Mesh>("cone", [](engine::MakeParams& p) -> Made {
        float radius = 0.5f, height = 1;
        int segments = 24;
        p.Read("radius", radius), p.Read("height", height), p.Read("segments", segments);
        return engine::meshes::Cone(radius, height, segments);
    });
    assets.RegisterMaker<engine::Mesh>("sphere", [](engine::MakeParams& p) -> Made {
        float radius = 0.5f;
        p.Read("radius", radius);
        return engine::meshes::Sphere(radius);
    });
    assets.RegisterLoader<engine::Material>(
        ".mat.json",
        [](const engine::AssetFile& file) -> engine::Result<std::unique_ptr<engine::Material>> {
            using Loaded = engine::Result<std::unique_ptr<engine::Material>>;
            std::ifstream in(file.path);
            // Parsing without exceptions: a file that is missing, empty or malformed gives a
            // discarded value, which the object check below turns into a failure.
            const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
            const std::string where = file.path.string() + ": ";
            if (!doc.is_object()) return Loaded::Fail(where + "not a JSON object");
            // Unknown keys fail the load, so a misspelt one is reported and not silently replaced
            // by its default.
            for (const auto& [key, value] : doc.items())
                if (key != "shader" && key != "color")
                    return Loaded::Fail(where + "unknown key '" + key + "'");
            const auto shader = engine::FindShader(doc.value("shader", "Standard"));
            if (!shader) return Loaded::Fail(where + "unknown shader");
            auto material = std::make_unique<engine::Material>(*shader, file.name);
            const std::string hex = doc.value("color", "#FFFFFFFF");
            // The length is tested before the first character is read. Passing all three tests
            // also means that stoul below cannot throw: it gets exactly eight hex digits, which
            // fit 32 bits.
            const bool digits =
                hex.size() == 9 && hex[0] == '#' &&
                hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!digits) return Loaded::Fail(where + "colour '" + hex + "' is not #RRGGBBAA");
            const uint32_t bits = static_cast<uint32_t>(std::stoul(hex.substr(1), nullptr, 16));
            // Cuts one byte out and scales it to 0..1. For #FF8000FF, shift 24 gives 255 and so 1,
            // shift 16 gives 128 or about 0.5, shift 8 gives 0 and shift 0, the alpha, gives 1.
            auto channel = [bits](int shift) { return ((bits >> shift) & 0xff) / 255.0f; };
            material->SetMainColor({channel(24), channel(16), channel(8), channel(0)});
            return material;
        });
}

// Sprites of whole PNG textures; the textures stay for the rest of the run.
inline void RegisterStandInSprites(engine::AssetDatabase& assets) {
    assets.RegisterLoader<engine::Sprite>(
        ".png",
        [](const engine::AssetFile& file) -> engine::Result<std::unique_ptr<engine::Sprite>> {
            // Held by pointer so that a texture keeps its address when the list grows; sprites
            // made earlier refer to it.
            static std::vector<std::unique_ptr<engine::Texture>> textures;
            auto texture = engine::Texture::Load(file.path);
            if (!texture) return texture.GetError();
            // Stored first, so that the sprite is made from the texture in its lasting place.
            textures.push_back(std::move(texture).Value());
            return engine::Sprite::WholeTexture(*textures.back());
        });
}

}  // namespace interiortest
