/*
 * Keeps a clamped value and turns it into the fill's width only during layout, so SetValue by
 * itself resizes nothing.
 */
#include "ui/toolkit/ProgressBar.h"

#include <algorithm>

namespace ui {

ProgressBar::ProgressBar(std::string name, std::string backgroundSprite, std::string fillSprite)
    : Widget(std::move(name))
{
    SetSize({300, 24});
    m_Background = &Add<Sprite>(std::move(backgroundSprite), "Background");
    m_Background->SetAnchor(Anchor::Fill());
    m_Background->SetColor({0.2f, 0.2f, 0.2f, 1});
    m_Fill = &Add<Sprite>(std::move(fillSprite), "Fill");
    m_Fill->SetAnchor(Anchor::LeftStretch());
}

void ProgressBar::SetValue(float value)
{
    m_Value = std::clamp(value, 0.0f, 1.0f);
}

void ProgressBar::LayoutChildren()
{
    // Set before the base class lays out the children, so this pass uses the new width: 0.25 of
    // 300 gives 75.
    m_Fill->SetSize({m_Value * ActualSize().x, 0});
    m_Fill->SetVisible(m_Value > 0);
    Widget::LayoutChildren();
}

} // namespace ui
