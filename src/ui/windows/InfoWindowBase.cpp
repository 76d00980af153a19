/*
 * Builds the frame, heading, cross and closing tween, and leaves the content to the derived class.
 * Close starts the slide, and the tween's end calls the derived Dismiss, so hiding the window
 * always waits for the animation.
 */
#include "ui/windows/InfoWindowBase.h"

#include "ui/ScreenSystem.h"
#include "ui/menus/MenuStyle.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>

namespace {
constexpr float kInfoWindowFrameWidth = 500.0f;
}

InfoWindowBase::InfoWindowBase(std::string name, float heightDivisor, float minHeight)
    : GameWindow(std::move(name)), m_HeightDivisor(heightDivisor), m_MinHeight(minHeight)
{
    m_MainContainer = &window_style::Frame(*this, {kInfoWindowFrameWidth, FrameHeight()});
    m_HeaderLabel = &window_style::Heading(*m_MainContainer, "");
    m_HeaderLabel->SetMargins({70, 0, 70, 0});
    m_HeaderLabel->SetWrap(false);
    m_CloseButton = &purchase_window::CloseButton(*m_MainContainer);
    Keep(m_CloseButton->OnClick().Subscribe([this](ui::Widget&) { Close(); }));
    m_ClosingTween = &window_style::AddCloseTween(*m_MainContainer, m_MainContainer->Position(),
                                                  [this] { Dismiss(); });
    window_style::PlayOpenAnimation(*m_MainContainer);
}

float InfoWindowBase::FrameHeight() const
{
    // With a divisor of 1.75 and a minimum of 580, a screen 1120 high gives 640, while one 875
    // high would give 500 and gets 580.
    return std::max(m_MinHeight, window_style::ScreenHeightShare(m_HeightDivisor));
}

void InfoWindowBase::FitFrame()
{
    m_MainContainer->SetSize({kInfoWindowFrameWidth, FrameHeight()});
}

void InfoWindowBase::Update(float dt)
{
    GameWindow::Update(dt);
    // Checked every frame because derived classes set the heading after construction; the size
    // stays between 34 and 20.
    menu_style::ShrinkToFit(*m_HeaderLabel, 34.0f, 20.0f);
}

bool InfoWindowBase::IsClosing() const
{
    return m_ClosingTween->IsEnabled();
}

void InfoWindowBase::Close()
{
    // Repeated presses during the slide would otherwise replay the sound and restart the tween.
    if (IsClosing()) {
        return;
    }
    ScreenSystem::BlurScreen(false);
    menu_style::PlaySound("tap", 0.6f);
    window_style::PlayCloseTween(*m_ClosingTween, *m_MainContainer);
}
