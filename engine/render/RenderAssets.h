#pragma once

namespace engine {

class AssetDatabase;

// The render asset kinds that scene and template files name:
// - materials, "<name>.mat.json": {"shader": "Standard"|"Unlit"|..., "color": "#RRGGBBAA",
//   "mainTexture": {"asset": name}, "mainTextureScale": [x, y], "floats": {"_Glossiness": 0.2},
//   "keywords": ["_ALPHABLEND_ON"], "renderQueue": 3000};
// - textures and sprites, "<name>.png" (a sprite is the whole image, pivot at its centre);
// - procedural meshes, {"make": "box", "size": [x, y, z]} and the other shapes of Meshes.h.
// Anything else in such a file fails its load with the file and the fault.
void RegisterRenderAssets(AssetDatabase& assets);

}  // namespace engine
