#include "ui/screens/location/ProductPopup.h"

#include "engine/Random.h"
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/WidgetTweens.h"

namespace {
constexpr float kLifetime = 0.9f;
// How far the picture rises over its life, in picture heights.
constexpr float kRiseHeights = 1.6f;
} // namespace

ProductPopup::ProductPopup() : ui::Panel("ProductPopup", ScreenSystem::kScreenEffectsDepth)
{
    m_Widget = this;
    m_ProductTexture = &Add<ui::Sprite>("", "ProductTexture");
    m_ProductTexture->SetAnchor(ui::Anchor::Fill());
    m_ProductTexture->SetPreserveAspect(true);
    m_RotationTween =
        &m_ProductTexture->AddTween<ui::RotationTween>(0.0f, 360.0f, kLifetime, ui::Ease::OutQuad);
    m_FadeTween = &AddTween<ui::AlphaTween>(1.0f, 0.0f, 0.45f, ui::Ease::InQuad);
    m_FadeTween->SetDelay(kLifetime - 0.45f);
    m_FadeTween->SetOnFinished([this] { FadedOut(); });
    AddTween<ui::ScaleTween>(0.6f, 1.15f, 0.25f, ui::Ease::OutBack);
}

void ProductPopup::Init(const ui::Sprite& texture)
{
    ui::Rect bounds = texture.WorldBounds();
    // The popup's parent (the overlay layer) may be inset by the safe area.
    if (const ui::Widget* parent = Parent()) {
        const ui::Vec2 topLeft = parent->WorldTransform().ApplyInverse({bounds.x, bounds.y});
        bounds.x = topLeft.x;
        bounds.y = topLeft.y;
    }
    Place(ui::Anchor::TopLeft(), {bounds.x, bounds.y}, {bounds.w, bounds.h});
    m_ProductTexture->SetSprite(texture.SpriteName());
    m_RotationVector = {0.0f, engine::Random::Value() < 0.5f ? 360.0f : -360.0f};
    m_RotationTween->SetTo(m_RotationVector.y);
    m_Direction = engine::Random::Range(-0.5f, 0.5f);
    m_Rise = bounds.h * kRiseHeights / kLifetime;
    m_SideMovement = {bounds.x, bounds.y};
}

void ProductPopup::Update(float dt)
{
    // Its flight is all it shows; with still pictures the storage count alone tells of it.
    if (ReducesMotion()) {
        Destroy();
        return;
    }
    m_SideMovement.x += m_Direction * Size().x * dt;
    m_SideMovement.y -= m_Rise * dt;
    SetPosition(m_SideMovement);
}

void ProductPopup::FadedOut()
{
    Destroy();
}
