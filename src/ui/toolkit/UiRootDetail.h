#pragma once
// What the root's files share and nothing else needs.
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/Widget.h"

namespace ui::detail {

// Keeps the root busy for a scope, so tree changes wait.
struct BusyScope {
    explicit BusyScope(int& busy) : m_Busy(busy) { ++m_Busy; }
    ~BusyScope() { --m_Busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    int& m_Busy;
};

// A panel's own drawing depth, else the one it inherits.
inline int PanelDepth(const Widget& w, int inherited)
{
    if (const auto* panel = dynamic_cast<const Panel*>(&w)) {
        return panel->Depth();
    }
    return inherited;
}

} // namespace ui::detail
