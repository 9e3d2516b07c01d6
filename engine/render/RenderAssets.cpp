/*
 * Teaches an asset database to load materials, textures and sprites from files and to build
 * procedural meshes from inline parameters. A material is parsed from JSON key by key, and the
 * first fault ends the load with a message naming the file and the place. Mesh makers read their
 * parameters over default values and call a shape builder; several of them go through one shared
 * cache, which hands out copies. The registered callbacks outlive the registering call, so what
 * they share is held by shared pointer.
 */
#include "engine/render/RenderAssets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "engine/render/LimbMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Meshes.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/MakeParams.h"

namespace engine {

namespace {

using MaterialResult = Result<std::unique_ptr<Material>>;
using MeshResult = Result<std::unique_ptr<Mesh>>;

// Accepts a '#' followed by exactly six or eight hex digits, in either case. On anything else it
// returns false and leaves out untouched.
bool ReadHexColor(const std::string& hex, Color& out) {
    const bool rgb = hex.size() == 7, rgba = hex.size() == 9;
    if ((!rgb && !rgba) || hex[0] != '#' ||
        hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return false;
    // The checks above leave only hex digits here, so std::stoul has no reason to throw, and eight
    // digits at most fit in 32 bits.
    const uint32_t bits = static_cast<uint32_t>(std::stoul(hex.substr(1), nullptr, 16));
    // Takes the lowest byte after the caller's shift. "#FF8000" gives bits 0xFF8000: the shift by
    // 16 leaves 0xFF, or 1.0, the shift by 8 leaves 0x80 after masking, or 128/255 = 0.502, and
    // blue is 0. With eight digits alpha takes the lowest byte, so each colour sits 8 bits higher.
    auto channel = [](uint32_t v) { return static_cast<float>(v & 0xff) / 255.0f; };
    if (rgb)
        out = {channel(bits >> 16), channel(bits >> 8), channel(bits), 1};
    else
        out = {channel(bits >> 24), channel(bits >> 16), channel(bits >> 8), channel(bits)};
    return true;
}

// Compares as a double, before narrowing: 1e39 is a fine double but too large for a float, so it
// is refused here rather than converted. Whole numbers pass too.
bool IsFloat(const nlohmann::json& v) {
    return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

// A number written with a fraction, such as 3.0, is stored as floating point and refused, even
// though its value is whole.
bool IsInt(const nlohmann::json& v) {
    // The unsigned case must come first, as is_number_integer() is true for unsigned values as
    // well. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range test
    // below.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(INT32_MAX);
    return v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
}

// The material stays in a unique_ptr until the end, so a failure halfway frees the partly filled
// one and the caller gets only the error.
MaterialResult LoadMaterial(const AssetFile& file) {
    const std::string where = file.Where() + ": ";
    auto parsed = file.ReadJson();
    if (!parsed) return parsed.GetError();
    const nlohmann::json& doc = parsed.Value();
    if (!doc.is_object()) return MaterialResult::Fail(where + "is not a JSON object");
    // Keys are checked before anything is built, so a misspelt key fails the load instead of being
    // silently ignored. A new key must be added to this list as well as read below.
    for (const auto& [key, value] : doc.items()) {
        static const char* const kKeys[] = {"shader", "color", "mainTexture", "mainTextureScale",
                                            "floats", "ints",  "keywords",    "renderQueue"};
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
            return MaterialResult::Fail(where + "unknown key '" + key + "'");
    }
    // A file without a shader key gets "Standard". The shader is settled before the other keys
    // because the Material is constructed from it.
    std::string shaderName = "Standard";
    if (auto it = doc.find("shader"); it != doc.end()) {
        if (!it->is_string())
            return MaterialResult::Fail(where + "/shader: expected a shader name, got " +
                                        Describe(*it));
        shaderName = it->get<std::string>();
    }
    const auto shader = FindShader(shaderName);
    if (!shader) return MaterialResult::Fail(where + "unknown shader '" + shaderName + "'");
    auto material = std::make_unique<Material>(*shader, file.name);

    // The keys from here on are optional: an absent one makes no call, and the material keeps what
    // its constructor gave it.
    if (auto it = doc.find("color"); it != doc.end()) {
        Color color;
        if (!it->is_string() || !ReadHexColor(it->get<std::string>(), color))
            return MaterialResult::Fail(where + "/color is not \"#RRGGBB\" or \"#RRGGBBAA\"");
        material->SetMainColor(color);
    }
    if (auto it = doc.find("mainTexture"); it != doc.end()) {
        if (!it->is_object() || !it->contains("asset") || !(*it)["asset"].is_string())
            return MaterialResult::Fail(where + "/mainTexture is not {\"asset\": name}");
        // A nested load through the same database. If it fails, the texture's own message follows
        // this file's name and "/mainTexture", so the report shows which material asked for it.
        auto texture = file.database.Load<Texture>((*it)["asset"].get<std::string>());
        if (!texture)
            return MaterialResult::Fail(where + "/mainTexture: " + texture.ErrorMessage());
        material->SetMainTexture(texture.Value().Get());
    }
    if (auto it = doc.find("mainTextureScale"); it != doc.end()) {
        // The size is tested before the elements, so [0] and [1] are read only from a list that
        // has both.
        if (!it->is_array() || it->size() != 2 || !IsFloat((*it)[0]) || !IsFloat((*it)[1]))
            return MaterialResult::Fail(where + "/mainTextureScale is not [x, y]");
        material->SetTextureScale("_MainTex", {(*it)[0].get<float>(), (*it)[1].get<float>()});
    }
    if (auto it = doc.find("floats"); it != doc.end()) {
        if (!it->is_object()) return MaterialResult::Fail(where + "/floats is not an object");
        for (const auto& [name, value] : it->items()) {
            // The range check has to precede get<float>(), which converts without checking.
            // Entries before a bad one have already been set, but they go away with the material.
            if (!IsFloat(value))
                return MaterialResult::Fail(where + "/floats/" + name +
                                            " is not a number within a float's range");
            material->SetFloat(name, value.get<float>());
        }
    }
    if (auto it = doc.find("ints"); it != doc.end()) {
        if (!it->is_object()) return MaterialResult::Fail(where + "/ints is not an object");
        for (const auto& [name, value] : it->items()) {
            if (!IsInt(value))
                return MaterialResult::Fail(where + "/ints/" + name +
                                            " is not a whole number within 32 bits");
            material->SetInt(name, value.get<int>());
        }
    }
    if (auto it = doc.find("keywords"); it != doc.end()) {
        if (!it->is_array()) return MaterialResult::Fail(where + "/keywords is not a list");
        // Keywords are only ever enabled here; leaving one out of the list does not turn it off.
        for (const auto& keyword : *it) {
            if (!keyword.is_string())
                return MaterialResult::Fail(where + "/keywords holds something not a name");
            material->EnableKeyword(keyword.get<std::string>());
        }
    }
    if (auto it = doc.find("renderQueue"); it != doc.end()) {
        if (!IsInt(*it))
            return MaterialResult::Fail(where + "/renderQueue is not a whole number within 32 bits");
        material->SetRenderQueue(it->get<int>());
    }
    return material;
}

// The wrapper gives the builders one return type, MeshResult, whatever convertible type each
// lambda returns. The builder is captured by value because it runs long after this call has
// returned.
template <class Build>
void Maker(AssetDatabase& assets, const char* kind, Build build) {
    assets.RegisterMaker<Mesh>(kind, [build](MakeParams& p) -> MeshResult { return build(p); });
}

// Inline meshes of one kind and the same numbers, built once per database and copied after:
// the shipped scenes make the same few spheres and cylinders hundreds of times, and a copy costs
// a small part of a build. Each made asset stays an object of its own.
class BuiltMeshes {
public:
    // Returns a new mesh with the geometry stored under key, calling build only when the key is
    // new. The key must therefore name the kind and each number that shapes the mesh; a number
    // left out would give one shape's geometry to another.
    template <class Build>
    MeshResult Copy(const std::string& key, Build build) {
        auto found = _built.find(key);
        if (found == _built.end()) {
            MeshResult made = build();
            // A failed build is not stored, so the same request later runs build again and reports
            // its error afresh.
            if (!made) return made;
            // Pointing found at the new entry lets a miss go on as a hit does. Even the first
            // caller gets a copy, and the stored mesh never leaves the cache, so changes to a made
            // mesh cannot reach later ones.
            found = _built.emplace(key, std::move(made).Value()).first;
        }
        const Mesh& original = *found->second;
        auto copy = std::make_unique<Mesh>(original.Name());
        // SetGeometry is given this list by move, so it is copied first; the original needs its
        // own for the next copy.
        std::vector<SubMesh> subMeshes(original.SubMeshes().begin(), original.SubMeshes().end());
        if (auto set =
                copy->SetGeometry(original.Vertices(), original.Indices(), std::move(subMeshes));
            !set)
            return set.GetError();
        return copy;
    }

private:
    // Entries are never removed: they last until the last maker holding the cache is gone.
    std::unordered_map<std::string, std::unique_ptr<Mesh>> _built;
};

}  // namespace

// The ".png" suffix is registered twice, once for each asset type, so the same image can be loaded
// as a Texture or as a Sprite.
void RegisterRenderAssets(AssetDatabase& assets) {
    assets.RegisterLoader<Material>(".mat.json", LoadMaterial);
    assets.RegisterLoader<Texture>(".png",
                                   [](const AssetFile& file) { return Texture::Load(file.storage, file.file); });
    assets.RegisterLoader<Sprite>(".png",
                                  [](const AssetFile& file) -> Result<std::unique_ptr<Sprite>> {
                                      // Reads the image directly instead of asking the database
                                      // for a Texture, because the sprite takes ownership of it.
                                      auto texture = Texture::Load(file.storage, file.file);
                                      if (!texture) return texture.GetError();
                                      return Sprite::OwningTexture(std::move(texture).Value());
                                  });
    // One cache serves all the makers that capture it, and each captured pointer keeps it alive
    // after this function returns.
    auto built = std::make_shared<BuiltMeshes>();
    Maker(assets, "box", [built](MakeParams& p) {
        Vec3 size{1};
        p.Read("size", size);
        // fmt writes a float with the fewest digits that read back to the same value, so different
        // sizes get different keys: 0.5, 1.5, 2.5 becomes "box 0.5 1.5 2.5".
        return built->Copy(fmt::format("box {} {} {}", size.x, size.y, size.z),
                           [&] { return meshes::Box(size); });
    });
    // Built afresh for each request, without the cache; plane, prism, pyramid, limbs and quad
    // below do the same.
    Maker(assets, "wedge", [](MakeParams& p) {
        Vec3 size{1};
        float front = 0;
        p.Read("size", size), p.Read("frontHeight", front);
        return meshes::Wedge(size, front);
    });
    Maker(assets, "cylinder", [built](MakeParams& p) {
        float radius = 0.5f, height = 1, start = 0, end = 360;
        int segments = 24;
        p.Read("radius", radius), p.Read("height", height), p.Read("startAngle", start);
        p.Read("endAngle", end), p.Read("segments", segments);
        // Both angles belong in the key: without endAngle, a half cylinder from 0 to 180 would get
        // the mesh of a full one if that was made first. The lambda may capture the locals by
        // reference because Copy calls it before returning and does not keep it.
        return built->Copy(
            fmt::format("cylinder {} {} {} {} {}", radius, height, start, end, segments),
            [&] { return meshes::CylinderSegment(radius, height, start, end, segments); });
    });
    Maker(assets, "ring", [built](MakeParams& p) {
        float inner = 0.5f, outer = 1, height = 1, start = 0, end = 360;
        int segments = 24;
        p.Read("innerRadius", inner), p.Read("outerRadius", outer), p.Read("height", height);
        p.Read("startAngle", start), p.Read("endAngle", end), p.Read("segments", segments);
        // The key lists the numbers in the order RingSegment takes them, which makes it easy to
        // check that none is missing.
        return built->Copy(
            fmt::format("ring {} {} {} {} {} {}", inner, outer, height, start, end, segments),
            [&] { return meshes::RingSegment(inner, outer, height, start, end, segments); });
    });
    Maker(assets, "cone", [built](MakeParams& p) {
        float radius = 0.5f, height = 1;
        int segments = 24;
        p.Read("radius", radius), p.Read("height", height), p.Read("segments", segments);
        // Box, cone and sphere keys each hold three numbers, so the leading word is what keeps
        // them apart in the shared map.
        return built->Copy(fmt::format("cone {} {} {}", radius, height, segments),
                           [&] { return meshes::Cone(radius, height, segments); });
    });
    Maker(assets, "sphere", [built](MakeParams& p) {
        float radius = 0.5f;
        int segments = 24, rings = 16;
        p.Read("radius", radius), p.Read("segments", segments), p.Read("rings", rings);
        return built->Copy(fmt::format("sphere {} {} {}", radius, segments, rings),
                           [&] { return meshes::Sphere(radius, segments, rings); });
    });
    Maker(assets, "plane", [](MakeParams& p) {
        Vec2 size{1};
        int cellsX = 1, cellsZ = 1;
        p.Read("size", size), p.Read("cellsX", cellsX), p.Read("cellsZ", cellsZ);
        return meshes::Plane(size, cellsX, cellsZ);
    });
    Maker(assets, "prism", [](MakeParams& p) {
        Vec3 size{1};
        p.Read("size", size);
        return meshes::Prism(size);
    });
    Maker(assets, "pyramid", [](MakeParams& p) {
        Vec3 size{1};
        p.Read("size", size);
        return meshes::Pyramid(size);
    });
    Maker(assets, "capsule", [built](MakeParams& p) {
        float radius = 0.5f, height = 2;
        int segments = 24, capRings = 8;
        p.Read("radius", radius), p.Read("height", height), p.Read("segments", segments);
        p.Read("capRings", capRings);
        return built->Copy(fmt::format("capsule {} {} {} {}", radius, height, segments, capRings),
                           [&] { return meshes::Capsule(radius, height, segments, capRings); });
    });
    // The shape is a list of parts instead of a few numbers, so there is no short key to store it
    // under.
    Maker(assets, "limbs", [](MakeParams& p) {
        std::vector<LimbPart> parts;
        p.Read("parts", parts);
        return meshes::Limbs(parts);
    });
    Maker(assets, "quad", [](MakeParams& p) {
        Vec2 size{1};
        p.Read("size", size);
        return meshes::Quad(size);
    });
}

}  // namespace engine
