#pragma once
// A plot of one series as bars from a baseline, scaled so that the largest value fills the
// height; faint guide lines stand before chosen bars (where a day begins in an hourly series)
// and a thin line marks the baseline.
#include "ui/toolkit/Widget.h"

#include <cstdint>
#include <vector>

namespace ui {

class BarChart : public Widget {
public:
    explicit BarChart(std::string name = {}) : Widget(std::move(name)) {}

    void SetValues(std::vector<std::uint64_t> values);
    const std::vector<std::uint64_t>& Values() const { return m_Values; }
    void SetGuides(std::vector<std::size_t> beforeBars) { m_Guides = std::move(beforeBars); }
    void SetColors(Color bar, Color guide, Color background);

    // The bar of `index` in local units (empty when its value is 0).
    Rect BarRect(std::size_t index) const;

    void Draw(DrawContext& ctx) override;

private:
    std::vector<std::uint64_t> m_Values;
    std::uint64_t m_Largest = 0;
    std::vector<std::size_t> m_Guides;
    Color m_Bar = Color::Rgb(0xE0, 0xA8, 0x2E);
    Color m_Guide = Color::Rgb(0x8A, 0x6A, 0x48).WithAlpha(0.35f);
    Color m_Background = Color::Rgb(0xFF, 0xF6, 0xE0).WithAlpha(0.6f);
};

} // namespace ui
