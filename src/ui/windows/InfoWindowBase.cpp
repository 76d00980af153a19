#include "ui/windows/InfoWindowBase.h"

#include "ui/ScreenSystem.h"
#include "ui/menus/MenuStyle.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/WindowStyle.h"

namespace {
constexpr float kFrameWidth = 500.0f;
}

InfoWindowBase::InfoWindowBase(std::string name, float heightDivisor)
    : GameWindow(std::move(name)), m_HeightDivisor(heightDivisor)
{
    m_MainContainer =
        &window_style::Frame(*this, {kFrameWidth, window_style::ScreenHeightShare(heightDivisor)});
    m_HeaderLabel = &window_style::Heading(*m_MainContainer, "");
    m_HeaderLabel->SetMargins({70, 0, 70, 0});
    m_CloseButton = &purchase_window::CloseButton(*m_MainContainer);
    Keep(m_CloseButton->OnClick().Subscribe([this](ui::Widget&) { Close(); }));
    m_ClosingTween = &window_style::AddCloseTween(*m_MainContainer, m_MainContainer->Position(),
                                                  [this] { Dismiss(); });
    window_style::PlayOpenAnimation(*m_MainContainer);
}

void InfoWindowBase::FitFrame()
{
    m_MainContainer->SetSize({kFrameWidth, window_style::ScreenHeightShare(m_HeightDivisor)});
}

bool InfoWindowBase::IsClosing() const
{
    return m_ClosingTween->IsEnabled();
}

void InfoWindowBase::Close()
{
    if (IsClosing()) {
        return;
    }
    ScreenSystem::BlurScreen(false);
    menu_style::PlaySound("tap", 0.6f);
    window_style::PlayCloseTween(*m_ClosingTween, *m_MainContainer);
}
