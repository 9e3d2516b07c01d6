/*
 * Maps layer names to indices and bit masks, and checks tag names, against two fixed tables. A
 * layer's index is its position in the table, and its mask bit is 1 shifted left by that index, so
 * reordering the names changes the meaning of any stored index or mask. Everything here is
 * constexpr, so lookups with constant names can be done at compile time.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// The project's 32 layers. Empty names are free slots.
inline constexpr std::array<std::string_view, 32> kLayerNames = {"Default",
                                                                 "TransparentFX",
                                                                 "Ignore Raycast",
                                                                 "",
                                                                 "Water",
                                                                 "UI",
                                                                 "",
                                                                 "",
                                                                 "IgnoreProjector",
                                                                 "Wall",
                                                                 "Furniture",
                                                                 "BuildEnv",
                                                                 "Env",
                                                                 "Character",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 "",
                                                                 ""};

// The tags scenes may use.
inline constexpr std::array<std::string_view, 6> kTagNames = {
    "Untagged", "MainCamera", "Player", "Ground", "BuildBlock", "EditorOnly"};

inline constexpr uint32_t kAllLayers = 0xffffffffu;

// Layer index by name, or -1.
constexpr int NameToLayer(std::string_view name) {
    // Free slots hold empty names, so without this check an empty name would match the first of
    // them, index 3.
    if (name.empty()) return -1;
    // The match is exact, including case and spaces: "Water" gives 4, "water" gives -1.
    for (size_t i = 0; i < kLayerNames.size(); ++i)
        if (kLayerNames[i] == name) return static_cast<int>(i);
    return -1;
}
constexpr std::string_view LayerToName(int layer) {
    // The range test runs before the array is indexed, so the -1 of a failed NameToLayer yields an
    // empty name, the same result as a free slot.
    return layer >= 0 && layer < 32 ? kLayerNames[static_cast<size_t>(layer)] : std::string_view{};
}
// A mask with the named layers set; unknown names add nothing.
template <class... Names>
constexpr uint32_t LayerMaskOf(Names... names) {
    uint32_t mask = 0;
    // Each argument becomes a string_view first, so literals and strings can be mixed in one call.
    for (std::string_view name : {std::string_view(names)...}) {
        const int layer = NameToLayer(name);
        // Skipping -1 matters because a negative shift is undefined. "Water" and "UI" are 4 and 5,
        // giving 16 | 32 = 48; a repeated name sets the same bit again. The unsigned 1u keeps a
        // shift by 31 well defined.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}
// Exact match as for layers; an empty tag is not known, since the table has no empty entry.
constexpr bool IsKnownTag(std::string_view tag) {
    for (auto t : kTagNames)
        if (t == tag) return true;
    return false;
}

}  // namespace engine
