#pragma once
// A drawing layer: everything under a panel draws (and is hit) above panels of lower depth,
// whatever the tree order. Nested panels use their own depth, not an offset of the outer one.
#include "ui/toolkit/Widget.h"

namespace ui {

class Panel : public Widget {
public:
    explicit Panel(std::string name = {}, int depth = 0) : Widget(std::move(name)), m_Depth(depth)
    {
        SetAnchor(Anchor::Fill());
    }

    void SetDepth(int depth) { m_Depth = depth; }
    int Depth() const { return m_Depth; }

private:
    int m_Depth;
};

} // namespace ui
