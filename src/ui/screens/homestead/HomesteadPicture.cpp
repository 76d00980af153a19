/*
 * Draws the homestead as fifteen stacked sprites and picks the visible ones by level. The
 * constructor creates them all once, and ShowLevel then just switches their visibility from the
 * set LayersForLevel returns.
 */
#include "ui/screens/homestead/HomesteadPicture.h"

#include <fmt/format.h>

HomesteadPicture::Layers HomesteadPicture::LayersForLevel(std::int32_t level)
{
    Layers shown;
    switch (level) {
    case -1:
        shown.set(0);
        break;
    case 0:
        shown.set(0).set(1);
        break;
    case 1:
        shown.set(0).set(2);
        break;
    case 2:
        shown.set(2).set(3);
        break;
    case 3:
        shown.set(2).set(3).set(4);
        break;
    case 4:
        shown.set(3).set(4).set(5);
        break;
    default:
        // From level 5 on the house stands and every level adds one more layer.
        if (level >= 5 && level <= 13) {
            // Level 5 shows layers 3 to 6 and level 13 shows 3 to 14, the last index. A higher
            // level would run past the bitset, hence the bound above.
            for (std::int32_t layer = 3; layer <= level + 1; ++layer) {
                shown.set(static_cast<std::size_t>(layer));
            }
        }
        break;
    }
    return shown;
}

std::string HomesteadPicture::LayerSprite(std::size_t layer)
{
    return fmt::format("homestead_layer_{:02}", layer);
}

HomesteadPicture::HomesteadPicture(std::string name) : ui::Widget(std::move(name))
{
    // The two grounds lie under every building, whatever their number.
    constexpr std::array<std::size_t, kLayerCount> kDrawOrder{0, 3, 1,  2,  4,  5,  6, 7,
                                                              8, 9, 10, 11, 12, 13, 14};
    for (const std::size_t i : kDrawOrder) {
        auto& layer = Add<ui::Sprite>(LayerSprite(i), fmt::format("Layer{:02}", i));
        layer.SetAnchor(ui::Anchor::Fill());
        layer.SetPreserveAspect(true);
        // Stored by layer number, not by drawing order, so Layer(3) is layer 3 although it was
        // added second.
        m_AllLayers[i] = &layer;
    }
    // Needs every pointer in m_AllLayers filled, as ShowLevel goes through them all.
    ShowLevel(-1);
}

void HomesteadPicture::ShowLevel(std::int32_t level)
{
    m_Level = level;
    const Layers shown = LayersForLevel(level);
    for (std::size_t i = 0; i < kLayerCount; ++i) {
        m_AllLayers[i]->SetVisible(shown.test(i));
    }
}
