#pragma once
// A finished product flying off its building button: a copy of the product's picture that
// rises, turns once, drifts sideways and fades, then removes itself. It lives on the overlay
// layer but draws just above the screens, under the menu bars and windows.
#include "ui/toolkit/Panel.h"

namespace ui {
class AlphaTween;
class RotationTween;
class Sprite;
} // namespace ui

class ProductPopup : public ui::Panel {
public:
    static constexpr const char* kResourcePath = "UIElements/ProductPopup";

    ProductPopup();

    // Takes the size, place and picture of `texture`; a random turn and sideways drift.
    void Init(const ui::Sprite& texture);
    // The fade-out's end.
    void FadedOut();

    void Update(float dt) override;

    ui::Sprite* m_ProductTexture = nullptr;
    ui::Widget* m_Widget = nullptr;
    ui::RotationTween* m_RotationTween = nullptr;
    ui::Vec2 m_RotationVector;
    // The current offset from where the popup started.
    ui::Vec2 m_SideMovement;
    // Sideways speed, in picture widths per second.
    float m_Direction = 0.0f;

private:
    ui::AlphaTween* m_FadeTween = nullptr;
    float m_Rise = 0.0f;
};
