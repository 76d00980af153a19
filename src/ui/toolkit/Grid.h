#pragma once
// Arrangements of children: a grid of equal cells, and a table whose columns and rows take the
// widest and tallest child they hold. Both size themselves to their content, so they work as
// the content of a scroll view.
#include "ui/toolkit/Widget.h"

namespace ui {

class Grid : public Widget {
public:
    explicit Grid(std::string name = {});

    void SetCellSize(Vec2 size) { m_CellSize = size; }
    Vec2 CellSize() const { return m_CellSize; }
    // Cells per row; 1 makes a vertical list.
    void SetColumns(int columns) { m_Columns = columns < 1 ? 1 : columns; }
    int Columns() const { return m_Columns; }
    void SetSpacing(Vec2 spacing) { m_Spacing = spacing; }
    void SetPadding(const Insets& padding) { m_Padding = padding; }
    // Hidden children take no cell.
    void SetSkipHidden(bool skip) { m_SkipHidden = skip; }
    // Centres each child in its cell (default) or puts its top left at the cell's.
    void SetCenterInCell(bool center) { m_Center = center; }

    // Lays the children out now and sets the grid's size (also done at every layout).
    void Reposition();
    void LayoutChildren() override;

private:
    Vec2 m_CellSize{100, 100};
    int m_Columns = 1;
    Vec2 m_Spacing;
    Insets m_Padding;
    bool m_SkipHidden = true;
    bool m_Center = true;
};

class Table : public Widget {
public:
    explicit Table(std::string name = {}, int columns = 2);

    void SetColumns(int columns) { m_Columns = columns < 1 ? 1 : columns; }
    int Columns() const { return m_Columns; }
    void SetSpacing(Vec2 spacing) { m_Spacing = spacing; }
    void SetPadding(const Insets& padding) { m_Padding = padding; }
    // Aligns children inside their cells (0 left/top .. 1 right/bottom).
    void SetCellAlignment(Vec2 alignment) { m_Align = alignment; }

    void Reposition();
    void LayoutChildren() override;

private:
    int m_Columns;
    Vec2 m_Spacing;
    Insets m_Padding;
    Vec2 m_Align{0, 0.5f};
};

} // namespace ui
