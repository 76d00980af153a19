#pragma once
// The homestead drawn as a stack of picture layers, from the bare plot to the finished manor.
// Each level shows its own set of layers: early buildings give way to the ones that replace
// them, later ones add to the estate. The screen and the world map draw the same stack.
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/Widget.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

class HomesteadPicture : public ui::Widget {
public:
    static constexpr std::size_t kLayerCount = 15;
    using Layers = std::bitset<kLayerCount>;

    // The layers shown at a level (-1: nothing built); levels outside the table show none.
    static Layers LayersForLevel(std::int32_t level);
    static std::string LayerSprite(std::size_t layer);

    explicit HomesteadPicture(std::string name = "HomesteadPicture");

    void ShowLevel(std::int32_t level);
    std::int32_t ShownLevel() const { return m_Level; }
    ui::Sprite& Layer(std::size_t layer) { return *m_AllLayers[layer]; }
    bool IsLayerShown(std::size_t layer) const { return m_AllLayers[layer]->IsVisible(); }

private:
    std::array<ui::Sprite*, kLayerCount> m_AllLayers{};
    std::int32_t m_Level = -1;
};
