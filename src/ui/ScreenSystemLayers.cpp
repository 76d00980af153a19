// The screen system's layers and small services: the dark layer, the background and menus shown
// or hidden, the loading and catch-up overlays, the gem popup, the roots other parts hang their
// widgets under, button dimming, the timer text, the safe area and quitting.
#include "engine/Log.h"
#include "ui/AccessibleWidgets.h"
#include "ui/GameScreen.h"
#include "ui/ScreenSpeech.h"
#include "ui/ScreenSystem.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/Sprite.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"

#include <algorithm>
#include <fmt/format.h>

void ScreenSystem::BlurScreen(bool bShow)
{
    if (s_Instance) {
        s_Instance->m_BlurEnabled = bShow;
    }
}

namespace {
// A handle may be empty, since a layer need not have been created or may be gone already. The
// request is then dropped, so callers can show and hide layers without checking that they exist.
void SetShown(ui::WidgetHandle<>& handle, bool show)
{
    if (ui::Widget* w = handle.Get()) {
        w->SetVisible(show);
    }
}
} // namespace

void ScreenSystem::ShowBackground(bool bShow)
{
    if (s_Instance) {
        SetShown(s_Instance->m_MenuBackground, bShow);
    }
}

void ScreenSystem::ShowTopAndBottomMenu(bool bShow)
{
    if (s_Instance) {
        SetShown(s_Instance->m_TopMenu, bShow);
        SetShown(s_Instance->m_BottomMenu, bShow);
    }
}

void ScreenSystem::ShowMainMenuFX(bool bShow)
{
    if (s_Instance) {
        // While screen speech is on, the effects stay hidden even if the caller asks for them. The
        // speech setting is read at the moment of the call, so a later change takes effect here
        // with the next call.
        SetShown(s_Instance->m_MenuFX, bShow && !screen_speech::IsEnabled());
    }
}

void ScreenSystem::EnableHomesteadModel(bool bEnable)
{
    if (s_Instance) {
        SetShown(s_Instance->m_HomesteadModel, bEnable);
    }
}

void ScreenSystem::ShowWorldMap(bool bShow)
{
    if (s_Instance) {
        SetShown(s_Instance->m_GameWorld, bShow);
    }
}

void ScreenSystem::ShowLoadingScreen(bool show)
{
    if (s_Instance) {
        // This is the "please wait" overlay, not the start-up loading screen, which has its own
        // handle in m_LoadingScreen.
        SetShown(s_Instance->m_WaitLoadingScreen, show);
    }
}

void ScreenSystem::ShowTimeCatchupScreen(bool bShow)
{
    if (s_Instance) {
        SetShown(s_Instance->m_TimeCatchupScreen, bShow);
    }
}

void ScreenSystem::PlayGemPopupAnimation(bool bSingleGem)
{
    if (s_Instance == nullptr) {
        return;
    }
    if (ui::Widget* popup = s_Instance->m_GemPopUp.Get()) {
        popup->Broadcast(bSingleGem ? "PlaySingleGem" : "PlayDoubleGem");
    }
}

ui::Widget* ScreenSystem::GetUIRoot()
{
    return s_Instance ? s_Instance->m_UIRoot.Get() : nullptr;
}
ui::UiRoot* ScreenSystem::GetUICamera()
{
    // Hands out the root object itself rather than a widget; GetUIRoot returns the widget held in
    // m_UIRoot, which can be null even while an instance exists.
    return s_Instance ? &s_Instance->m_Root : nullptr;
}

ui::Widget* ScreenSystem::GetPlayableArea()
{
    return s_Instance ? s_Instance->m_PlayableAreaPanel.Get() : nullptr;
}

ui::Widget* ScreenSystem::GetHelpArrowPanel()
{
    return s_Instance ? s_Instance->m_HelpArrowPanel.Get() : nullptr;
}

ui::Widget* ScreenSystem::GetOverlayLayer()
{
    return s_Instance ? s_Instance->m_OverlayCamera.Get() : nullptr;
}

engine::MessageNode* ScreenSystem::MessageRoot()
{
    // The node is a member of the instance, so the pointer must not be kept beyond the instance's
    // life.
    return s_Instance ? &s_Instance->m_Messages : nullptr;
}

void ScreenSystem::EnableButton(ui::Button* button, bool bEnable)
{
    if (button == nullptr) {
        return;
    }
    ui::Label* label = button->GetLabel();
    // A button without a label leaves here before SetEnabled, so its enabled state stays as it
    // was.
    if (label == nullptr) {
        return;
    }
    button->SetEnabled(bEnable);
    if (bEnable) {
        label->SetColor(ui::Color::White());
        label->SetEffect(ui::TextEffect::Outline);
    } else {
        label->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
        label->SetEffect(ui::TextEffect::None);
    }
}

std::string ScreenSystem::FormatTimerAsString(int timeinSeconds)
{
    const int t = std::max(0, timeinSeconds);
    // Whole days are dropped by the modulo: 3725 seconds give "01h 02m 05s", and 90000 seconds (25
    // hours) give "01h 00m 00s". Negative times were raised to zero above.
    const int hours = (t / 3600) % 24;
    const int minutes = (t / 60) % 60;
    const int seconds = t % 60;
    return fmt::format("{:02}h {:02}m {:02}s", hours, minutes, seconds);
}

bool ScreenSystem::IsInTabletAspectRatio()
{
    return s_Instance != nullptr && s_Instance->m_Root.View().Aspect() >= 0.7f;
}

ui::Rect ScreenSystem::GetSafeArea()
{
    if (s_Instance == nullptr) {
        return {0, 0, 1, 1};
    }
    const ui::Vec2 size = s_Instance->m_Root.VirtualSize();
    // Without a size the divisions below would have a zero divisor, so the whole screen counts as
    // safe.
    if (size.x <= 0 || size.y <= 0) {
        return {0, 0, 1, 1};
    }
    const ui::Rect safe = s_Instance->m_Root.SafeArea();
    // Flips the vertical axis, as y grows downwards in the root but the result counts from the
    // bottom. With a height of 1000 and a safe area from 60 to 960, y becomes (1000 - 960) / 1000
    // = 0.04 and the height 0.9.
    return {safe.x / size.x, (size.y - safe.Bottom()) / size.y, safe.w / size.x, safe.h / size.y};
}

void ScreenSystem::ApplySafeAreaToCamera()
{
    if (s_Instance == nullptr) {
        return;
    }
    ui::Widget* overlay = s_Instance->m_OverlayCamera.Get();
    if (overlay == nullptr) {
        return;
    }
    const ui::Vec2 size = s_Instance->m_Root.VirtualSize();
    const ui::Rect safe = s_Instance->m_Root.SafeArea();
    // Margins are distances from each edge in virtual units, not the fractions of GetSafeArea. A
    // safe area from 60 to 960 in a height of 1000 gives 60 at the top and 40 at the bottom.
    overlay->SetMargins({safe.x, safe.y, size.x - safe.Right(), size.y - safe.Bottom()});
}

float ScreenSystem::SlideOutDistance()
{
    // Without an instance a height of 960 is assumed, which gives 1920.
    return s_Instance ? 2.0f * s_Instance->m_Root.VirtualSize().y : 2.0f * 960.0f;
}

void ScreenSystem::QuitApplication()
{
    // The hook may be empty, and calling an empty std::function throws, so it is tested first.
    // Without a hook the request has no effect.
    if (s_Instance && s_Instance->m_Hooks.quit) {
        s_Instance->m_Hooks.quit();
    }
}

bool ScreenSystem::IsCatchingUp()
{
    return s_Instance && s_Instance->m_Hooks.isCatchingUp && s_Instance->m_Hooks.isCatchingUp();
}
