#pragma once
#include <array>
#include <cstdint>

namespace engine {

// Which of the 32 layers collide with which; symmetric, everything collides at first.
class LayerMatrix {
public:
    static constexpr int kLayerCount = 32;

    static bool IsValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

    void Set(int a, int b, bool collide);
    bool Collide(int a, int b) const;
    // The layers that `layer` collides with, one bit per layer.
    uint32_t Mask(int layer) const;

private:
    std::array<uint32_t, kLayerCount> _rows = MakeAll();
    static constexpr std::array<uint32_t, kLayerCount> MakeAll() {
        std::array<uint32_t, kLayerCount> rows{};
        rows.fill(0xffffffffu);
        return rows;
    }
};

}  // namespace engine
