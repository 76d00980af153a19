#include "ui/toolkit/BarChart.h"

#include <algorithm>

namespace ui {

void BarChart::SetValues(std::vector<std::uint64_t> values)
{
    m_Values = std::move(values);
    m_Largest = m_Values.empty() ? 0 : *std::max_element(m_Values.begin(), m_Values.end());
}

void BarChart::SetColors(Color bar, Color guide, Color background)
{
    m_Bar = bar;
    m_Guide = guide;
    m_Background = background;
}

Rect BarChart::BarRect(std::size_t index) const
{
    const Vec2 size = Size();
    if (index >= m_Values.size() || m_Largest == 0 || m_Values[index] == 0) {
        return {};
    }
    const float step = size.x / static_cast<float>(m_Values.size());
    // In double: money can be larger than a float holds exactly.
    const auto share =
        static_cast<float>(static_cast<double>(m_Values[index]) / static_cast<double>(m_Largest));
    // Any money at all shows as a sliver rather than nothing.
    const float height = std::max(1.5f, share * size.y);
    // A gap between bars only while they are wide enough to spare one.
    const float gap = step >= 4.0f ? 1.0f : 0.0f;
    return {step * static_cast<float>(index), size.y - height, step - gap, height};
}

void BarChart::Draw(DrawContext& ctx)
{
    const Vec2 size = Size();
    ctx.Fill({0, 0, size.x, size.y}, m_Background);
    if (!m_Values.empty()) {
        const float step = size.x / static_cast<float>(m_Values.size());
        for (const std::size_t i : m_Guides) {
            ctx.Fill({step * static_cast<float>(i) - 0.5f, 0, 1.0f, size.y}, m_Guide);
        }
    }
    for (std::size_t i = 0; i < m_Values.size(); ++i) {
        const Rect bar = BarRect(i);
        if (bar.w > 0.0f) {
            ctx.Fill(bar, m_Bar);
        }
    }
    ctx.Fill({0, size.y - 1.0f, size.x, 1.0f}, m_Guide.WithAlpha(1.0f));
}

} // namespace ui
