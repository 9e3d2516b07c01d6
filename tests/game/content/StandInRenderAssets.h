/*
 * Registers with an AssetDatabase what is needed to turn content files into materials, textures,
 * sprites and meshes. A material file is parsed and checked step by step, and its main texture is
 * requested from the same database, so one material load can start a texture load. Meshes have no
 * file format here: a maker fills local defaults from the named parameters and passes them to a
 * mesh builder. Expected failures travel back as Result errors, the material ones prefixed with
 * the place in the file. RegisterStandInRenderAssets has to run before any of these kinds is
 * loaded through the database.
 */
#pragma once
// Loaders of the render asset kinds the content names, until the render module registers its
// own: material files, PNG textures and sprites, and the procedural meshes ({"make": "box"...}).
// They read exactly the forms tools/content/README.md gives; anything else fails the load with
// what and where.
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/LimbMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Meshes.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/serial/AssetDatabase.h"

namespace gamecontent {

namespace detail {

using MaterialResult = engine::Result<std::unique_ptr<engine::Material>>;
using MeshResult = engine::Result<std::unique_ptr<engine::Mesh>>;

// Accepts exactly '#' and eight hex digits, and leaves out untouched when it returns false. The
// length is tested first, so an empty string fails before hex[0] is read, and the digit test
// ensures that std::stoul below has nothing to throw about.
inline bool ReadColor(const std::string& hex, engine::Color& out) {
    if (hex.size() != 9 || hex[0] != '#' ||
        hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return false;
    // Eight hex digits fill 32 bits exactly, red in the top byte and alpha in the lowest.
    // "#FF800040" gives red 255/255 = 1, green 128/255 = 0.502, blue 0 and alpha 64/255 = 0.251.
    const uint32_t bits = static_cast<uint32_t>(std::stoul(hex.substr(1), nullptr, 16));
    auto channel = [bits](int shift) { return ((bits >> shift) & 0xff) / 255.0f; };
    out = {channel(24), channel(16), channel(8), channel(0)};
    return true;
}

// Returns at the first failed check; the half-built material is then freed by its unique_ptr, so a
// caller gets either a complete material or an error.
inline MaterialResult LoadMaterial(const engine::AssetFile& file) {
    const std::string where = file.Where() + ": ";
    auto text = file.Read();
    if (!text) return text.GetError();
    // With exceptions turned off, malformed text yields a discarded value. That is not an object
    // either, so the next check catches both broken JSON and a wrong top-level type.
    const nlohmann::json doc = nlohmann::json::parse(text.Value(), nullptr, false);
    if (!doc.is_object()) return MaterialResult::Fail(where + "not a JSON object");
    // A misspelled key would otherwise be ignored and its default used without notice. A new key
    // must be added to this list as well as read below.
    for (const auto& [key, value] : doc.items())
        if (key != "shader" && key != "color" && key != "mainTexture" &&
            key != "mainTextureScale" && key != "floats" && key != "keywords" &&
            key != "renderQueue")
            return MaterialResult::Fail(where + "unknown key '" + key + "'");
    const auto shader = engine::FindShader(doc.value("shader", "Standard"));
    if (!shader) return MaterialResult::Fail(where + "unknown shader");
    auto material = std::make_unique<engine::Material>(*shader, file.name);
    engine::Color color;
    if (!ReadColor(doc.value("color", "#FFFFFFFF"), color))
        return MaterialResult::Fail(where + "colour is not #RRGGBBAA");
    material->SetMainColor(color);
    // A missing texture is allowed, but one that is named and cannot be loaded fails the whole
    // material, with the material's place put before the texture's own message.
    if (auto it = doc.find("mainTexture"); it != doc.end()) {
        if (!it->is_object() || !it->contains("asset") || !(*it)["asset"].is_string())
            return MaterialResult::Fail(where + "mainTexture is not {\"asset\": name}");
        auto texture = file.database.Load<engine::Texture>((*it)["asset"].get<std::string>());
        if (!texture) return MaterialResult::Fail(where + texture.ErrorMessage());
        material->SetMainTexture(texture.Value().Get());
    }
    if (auto it = doc.find("mainTextureScale"); it != doc.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            return MaterialResult::Fail(where + "mainTextureScale is not [x, y]");
        material->SetTextureScale("_MainTex", {(*it)[0].get<float>(), (*it)[1].get<float>()});
    }
    // Kept in named locals because items() only refers to the object it walks. Called on the
    // temporary that value() returns, it would leave the loop below reading a destroyed object.
    const nlohmann::json floats = doc.value("floats", nlohmann::json::object());
    const nlohmann::json keywords = doc.value("keywords", nlohmann::json::array());
    for (const auto& [name, value] : floats.items()) {
        if (!value.is_number()) return MaterialResult::Fail(where + name + " is not a number");
        material->SetFloat(name, value.get<float>());
    }
    for (const auto& keyword : keywords) {
        if (!keyword.is_string()) return MaterialResult::Fail(where + "a keyword is not a string");
        material->EnableKeyword(keyword.get<std::string>());
    }
    // The JSON number must be written whole: 3000 passes, while 3000.0 is parsed as floating point
    // and fails.
    if (auto it = doc.find("renderQueue"); it != doc.end()) {
        if (!it->is_number_integer())
            return MaterialResult::Fail(where + "renderQueue is not whole");
        material->SetRenderQueue(it->get<int>());
    }
    return material;
}

// One maker: reads the named parameters (defaults where the file gives none), then builds.
template <class Build>
void Maker(engine::AssetDatabase& assets, const char* kind, Build build) {
    // build is captured by value because the parameter ends with this call, while the registered
    // function runs later. The stated return type converts what each builder returns into the one
    // result type.
    assets.RegisterMaker<engine::Mesh>(
        kind, [build](engine::MakeParams& p) -> MeshResult { return build(p); });
}

}  // namespace detail

// In the makers, the initial value of each local is the default for its parameter, so changing one
// changes every mesh file that leaves that parameter out.
inline void RegisterStandInRenderAssets(engine::AssetDatabase& assets) {
    namespace meshes = engine::meshes;
    using engine::MakeParams;
    assets.RegisterLoader<engine::Material>(".mat.json", detail::LoadMaterial);
    assets.RegisterLoader<engine::Texture>(
        ".png", [](const engine::AssetFile& file) {
            return engine::Texture::Load(file.storage, file.file);
        });
    // The extension is the same as for textures; the asset type asked for decides which of the two
    // loaders runs.
    assets.RegisterLoader<engine::Sprite>(
        ".png",
        [](const engine::AssetFile& file) -> engine::Result<std::unique_ptr<engine::Sprite>> {
            // A sprite is built on a reference to its texture, so something must keep the texture
            // alive. Holding unique_ptrs means the textures stay at their addresses when the
            // vector grows. Each sprite load adds its own texture, separate from one loaded as a
            // Texture asset.
            static std::vector<std::unique_ptr<engine::Texture>> textures;  // for the whole run
            auto texture = engine::Texture::Load(file.storage, file.file);
            if (!texture) return texture.GetError();
            textures.push_back(std::move(texture).Value());
            return engine::Sprite::WholeTexture(*textures.back());
        });
    detail::Maker(assets, "box", [](MakeParams& p) {
        engine::Vec3 size{1};
        p.Read("size", size);
        return meshes::Box(size);
    });
    detail::Maker(assets, "limbs", [](MakeParams& p) {
        // There is no default shape: without "parts" the builder is given an empty list.
        std::vector<engine::LimbPart> parts;
        p.Read("parts", parts);
        return meshes::Limbs(parts);
    });
    detail::Maker(assets, "wedge", [](MakeParams& p) {
        engine::Vec3 size{1};
        float front = 0;
        p.Read("size", size), p.Read("frontHeight", front);
        return meshes::Wedge(size, front);
    });
    detail::Maker(assets, "cylinder", [](MakeParams& p) {
        // The default angles, 0 to 360, make a full turn; a file narrows them to get just a slice.
        float radius = 0.5f, height = 1, start = 0, end = 360;
        int segments = 24;
        p.Read("radius", radius), p.Read("height", height), p.Read("startAngle", start);
        p.Read("endAngle", end), p.Read("segments", segments);
        return meshes::CylinderSegment(radius, height, start, end, segments);
    });
    detail::Maker(assets, "ring", [](MakeParams& p) {
        // Each radius has its own default, so a file that gives only outerRadius 3 still has an
        // inner radius of 0.5 and a wall 2.5 thick.
        float inner = 0.5f, outer = 1, height = 1, start = 0, end = 360;
        int segments = 24;
        p.Read("innerRadius", inner), p.Read("outerRadius", outer), p.Read("height", height);
        p.Read("startAngle", start), p.Read("endAngle", end), p.Read("segments", segments);
        return meshes::RingSegment(inner, outer, height, start, end, segments);
    });
    detail::Maker(assets, "cone", [](MakeParams& p) {
        float radius = 0.5f, height = 1;
        int segments = 24;
        p.Read("radius", radius), p.Read("height", height), p.Read("segments", segments);
        return meshes::Cone(radius, height, segments);
    });
    detail::Maker(assets, "sphere", [](MakeParams& p) {
        float radius = 0.5f;
        int segments = 24, rings = 16;
        p.Read("radius", radius), p.Read("segments", segments), p.Read("rings", rings);
        return meshes::Sphere(radius, segments, rings);
    });
    detail::Maker(assets, "plane", [](MakeParams& p) {
        engine::Vec2 size{1};
        int cellsX = 1, cellsZ = 1;
        p.Read("size", size), p.Read("cellsX", cellsX), p.Read("cellsZ", cellsZ);
        return meshes::Plane(size, cellsX, cellsZ);
    });
    detail::Maker(assets, "pyramid", [](MakeParams& p) {
        engine::Vec3 size{1};
        p.Read("size", size);
        return meshes::Pyramid(size);
    });
    detail::Maker(assets, "quad", [](MakeParams& p) {
        engine::Vec2 size{1};
        p.Read("size", size);
        return meshes::Quad(size);
    });
}

}  // namespace gamecontent
