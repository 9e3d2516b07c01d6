#pragma once

namespace engine {
class AssetDatabase;
}

namespace dravent {

// Teaches the asset database to load ".wav" files as clips ("audio/button_click" is
// <assets>/audio/button_click.wav), at the world mixer's rate when it has one.
void RegisterAudioClipLoader(engine::AssetDatabase& assets);

}  // namespace dravent
