/*
 * The window is set up in two steps: the constructor lays out a bell, an empty text label and an
 * OK button, and Init fits the frame and fills in the localized texts. OK runs OnCancel, which
 * asks the base class to close; Dismiss then hides the window through ScreenSystem, which destroys
 * it.
 */
#include "ui/windows/RefreshAllInfoWindow.h"

#include "core/Localization.h"
#include "ui/toolkit/Button.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Sprite.h"
#include "ui/windows/WindowStyle.h"

void RefreshAllInfoWindow::Register(ScreenSystem::Registry& registry)
{
    registry.Register(kResourcePath, [] { return std::make_unique<RefreshAllInfoWindow>(); });
}

RefreshAllInfoWindow::RefreshAllInfoWindow() : InfoWindowBase("RefreshAllInfoWindow", 3.5f, 300.0f)
{
    auto& bell = m_MainContainer->Add<ui::Sprite>("icon_bell", "Bell");
    bell.Place(ui::Anchor::TopLeft(), {34, 86}, {64, 64});
    bell.SetPreserveAspect(true);
    m_TextLabel = &window_style::Body(*m_MainContainer, "");
    m_TextLabel->SetMargins({112, 78, 34, 96});
    m_TextLabel->SetAlignment(ui::HAlign::Left);
    m_TextLabel->SetFontSize(24.0f);
    m_OkButton = &window_style::FrameButton(*m_MainContainer, "OkButton", "",
                                            window_style::ButtonKind::Primary, 0);
    m_OkButton->SetFocusable(true);
    Keep(m_OkButton->OnClick().Subscribe([this](ui::Widget&) { OnCancel(); }));
}

void RefreshAllInfoWindow::Init()
{
    FitFrame();
    m_HeaderLabel->SetText(Localization::Get("RefreshAll"));
    m_TextLabel->SetText(Localization::Get("RefreshAll_Info"));
    m_OkButton->SetText(Localization::Get("OK"), 28.0f);
}

void RefreshAllInfoWindow::OnCancel()
{
    Close();
}

ui::Widget* RefreshAllInfoWindow::FirstFocus()
{
    return m_TextLabel;
}

void RefreshAllInfoWindow::Dismiss()
{
    // Calling this when the window is already gone does nothing, because ShowWindow returns early
    // on an empty handle.
    ScreenSystem::ShowRefreshAllInfoWindow(false);
}
