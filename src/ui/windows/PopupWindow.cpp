/*
 * Builds an empty message window whose heading and text Init fills in. The button and the back
 * action both destroy it at once, without a closing tween or a call to the screen system.
 */
#include "ui/windows/PopupWindow.h"

#include "core/Localization.h"
#include "ui/ScreenSystem.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/windows/WindowStyle.h"

PopupWindow::PopupWindow() : GameWindow("PopupWindow")
{
    auto& frame = window_style::Frame(*this, {460, 300});
    m_Heading = &window_style::Heading(frame, "");
    m_Text = &window_style::Body(frame, "");
    m_Image = &frame.Add<ui::Sprite>("", "Image");
    m_Image->SetVisible(false);
    auto& close = window_style::FrameButton(frame, "CloseButton", Localization::Get("OK"),
                                            window_style::ButtonKind::Primary, 0, 220);
    Keep(close.OnClick().Subscribe([this](ui::Widget&) { OnCloseButton(); }));
    window_style::PlayOpenAnimation(frame);
}

ui::Widget* PopupWindow::Heading()
{
    return m_Heading;
}

ui::Widget* PopupWindow::FirstFocus()
{
    // The name has to match the one given to the button in the constructor, or the lookup won't
    // find it.
    return Find("CloseButton");
}

void PopupWindow::Init(const std::string& sHeader, const std::string& sText, EImage image)
{
    (void)image;
    m_Heading->SetText(sHeader);
    m_Text->SetText(sText);
}

void PopupWindow::OnCloseButton()
{
    Destroy();
}
