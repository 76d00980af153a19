/*
 * Arranges child widgets in rows and columns, then sizes the container to padding plus occupied
 * cells. Grid computes positions from a fixed cell size, while Table first measures its visible
 * children to find each column's width and each row's height. In both, LayoutChildren runs
 * Reposition before the base class pass, so that pass starts from the new anchors, positions and
 * size.
 */
#include "ui/toolkit/Grid.h"

#include <algorithm>

namespace ui {

Grid::Grid(std::string name) : Widget(std::move(name)) {}

void Grid::Reposition()
{
    // Counts placed children only, so a skipped one leaves no gap. With 3 columns, index 4 lands
    // in column 1, row 1.
    std::size_t index = 0;
    for (const auto& child : Children()) {
        if (m_SkipHidden && !child->IsVisible()) {
            continue;
        }
        const int col = static_cast<int>(index % static_cast<std::size_t>(m_Columns));
        const int row = static_cast<int>(index / static_cast<std::size_t>(m_Columns));
        const Vec2 cell{m_Padding.left + static_cast<float>(col) * (m_CellSize.x + m_Spacing.x),
                        m_Padding.top + static_cast<float>(row) * (m_CellSize.y + m_Spacing.y)};
        if (m_Center) {
            // The pivot is the child's middle, so the position must be the cell's centre, hence
            // the added half cell.
            child->SetAnchor({{0, 0}, {0, 0}, {0.5f, 0.5f}});
            child->SetPosition(cell + m_CellSize * 0.5f);
        } else {
            child->SetAnchor(Anchor::TopLeft());
            child->SetPosition(cell);
        }
        ++index;
    }
    const int count = static_cast<int>(index);
    // A partly filled first row narrows the grid: 2 children in 5 columns give 2 columns of width.
    // Rows round up, so 7 children in 3 columns take 3.
    const int cols = std::min(count, m_Columns);
    const int rows = count == 0 ? 0 : (count + m_Columns - 1) / m_Columns;
    const float w = m_Padding.left + m_Padding.right + static_cast<float>(cols) * m_CellSize.x +
                    static_cast<float>(std::max(0, cols - 1)) * m_Spacing.x;
    const float h = m_Padding.top + m_Padding.bottom + static_cast<float>(rows) * m_CellSize.y +
                    static_cast<float>(std::max(0, rows - 1)) * m_Spacing.y;
    ResizeInLayout({w, h});
}

void Grid::LayoutChildren()
{
    Reposition();
    Widget::LayoutChildren();
}

Table::Table(std::string name, int columns)
    : Widget(std::move(name)), m_Columns(std::max(1, columns))
{
}

void Table::Reposition()
{
    std::vector<Widget*> cells;
    for (const auto& child : Children()) {
        if (child->IsVisible()) {
            cells.push_back(child.get());
        }
    }
    const std::size_t cols = static_cast<std::size_t>(m_Columns);
    const std::size_t rows = (cells.size() + cols - 1) / cols;
    std::vector<float> widths(cols, 0.0f), heights(rows, 0.0f);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        widths[i % cols] = std::max(widths[i % cols], cells[i]->Size().x);
        heights[i / cols] = std::max(heights[i / cols], cells[i]->Size().y);
    }
    std::vector<float> xs(cols, 0.0f), ys(rows, 0.0f);
    for (std::size_t c = 0; c < cols; ++c) {
        xs[c] = c == 0 ? m_Padding.left : xs[c - 1] + widths[c - 1] + m_Spacing.x;
    }
    for (std::size_t r = 0; r < rows; ++r) {
        ys[r] = r == 0 ? m_Padding.top : ys[r - 1] + heights[r - 1] + m_Spacing.y;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Widget& cell = *cells[i];
        const std::size_t c = i % cols, r = i / cols;
        cell.SetAnchor(Anchor::TopLeft());
        // Spare room in the cell is shared out by the alignment: a 60 wide child in a 100 wide
        // column at 0.5 moves 20 right.
        cell.SetPosition({xs[c] + (widths[c] - cell.Size().x) * m_Align.x,
                          ys[r] + (heights[r] - cell.Size().y) * m_Align.y});
    }
    // Columns beyond the last child add neither width nor spacing; with no visible child only the
    // padding remains.
    const std::size_t usedCols = std::min(cols, cells.size());
    float w = m_Padding.left + m_Padding.right;
    for (std::size_t c = 0; c < usedCols; ++c) {
        w += widths[c] + (c > 0 ? m_Spacing.x : 0);
    }
    float h = m_Padding.top + m_Padding.bottom;
    for (std::size_t r = 0; r < rows; ++r) {
        h += heights[r] + (r > 0 ? m_Spacing.y : 0);
    }
    ResizeInLayout({w, h});
}

void Table::LayoutChildren()
{
    Reposition();
    Widget::LayoutChildren();
}

} // namespace ui
