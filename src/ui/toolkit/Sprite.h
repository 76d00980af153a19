#pragma once
// A picture by sprite name, tinted by the widget colour; stretched over the widget, kept in
// proportion, or drawn as nine slices so that frames keep their corners. An empty name draws
// a solid rectangle of the colour.
#include "ui/toolkit/Widget.h"

#include <optional>

namespace ui {

class Sprite : public Widget {
public:
    explicit Sprite(std::string spriteName = {}, std::string name = {});

    void SetSprite(std::string spriteName) { m_Sprite = std::move(spriteName); }
    const std::string& SpriteName() const { return m_Sprite; }
    // Borders in the sprite's own pixels that are not stretched; drawn at `borderScale` virtual
    // units per sprite pixel.
    void SetSlices(const Insets& border, float borderScale = 1.0f);
    void ClearSlices() { m_Slices.reset(); }
    void SetPreserveAspect(bool preserve) { m_PreserveAspect = preserve; }
    void SetFlip(bool horizontal, bool vertical);
    // Only this part of the picture (fractions of it) is drawn over the widget; an SVG is then
    // rasterised for that part alone.
    void SetPart(std::optional<Rect> part) { m_Part = part; }
    // An SVG rasterised at this share of the size it is drawn at and stretched: a quick first
    // picture while the sharp one is still being made.
    void SetDetail(float detail) { m_Detail = detail; }

    AccessibleRole Role() const override { return AccessibleRole::Image; }
    void Draw(DrawContext& ctx) override;

private:
    std::string m_Sprite;
    std::optional<Insets> m_Slices;
    float m_BorderScale = 1.0f;
    bool m_PreserveAspect = false;
    SDL_RendererFlip m_Flip = SDL_FLIP_NONE;
    std::optional<Rect> m_Part;
    float m_Detail = 1.0f;
};

} // namespace ui
