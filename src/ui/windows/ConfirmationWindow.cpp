#include "ui/windows/ConfirmationWindow.h"

#include "core/Localization.h"
#include "ui/toolkit/Markup.h"
#include "ui/toolkit/TextLayout.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/TextInputField.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kFrameWidth = 480.0f;
// The body's margins inside the frame (window_style::Body) and its font size.
constexpr float kBodyMarginsX = 34.0f + 34.0f;
constexpr float kBodyMarginsY = 80.0f + 96.0f;
constexpr float kBodyFontSize = 26.0f;

// A text longer than the usual question grows the frame rather than running over the heading
// and buttons. Measured before any draw, with a generous average glyph width.
float FrameHeightFor(const std::string& text)
{
    const auto lines = ui::WrapRuns(
        ui::ParseMarkup(text), kFrameWidth - kBodyMarginsX, [](std::string_view piece) {
            return static_cast<float>(piece.size()) * kBodyFontSize * 0.6f;
        });
    const float needed = kBodyMarginsY + static_cast<float>(lines.size()) * kBodyFontSize * 1.3f;
    return std::max(ConfirmationWindow::FrameHeight(), std::ceil(needed));
}
} // namespace

ConfirmationWindow::ConfirmationWindow() : GameWindow("ConfirmationWindow")
{
    BuildFrame();
}

void ConfirmationWindow::BuildFrame()
{
    using window_style::ButtonKind;
    m_MainContainer = &window_style::Frame(*this, {kFrameWidth, FrameHeight()});
    m_HeadingLabel = &window_style::Heading(*m_MainContainer, "");
    m_TextLabel = &window_style::Body(*m_MainContainer, "");
    m_OKButton_Right = &window_style::FrameButton(
        *m_MainContainer, "OKButton_Right", Localization::Get("OK"), ButtonKind::Primary, 105);
    m_CancelButton = &window_style::FrameButton(
        *m_MainContainer, "CancelButton", Localization::Get("Cancel"), ButtonKind::Secondary, -105);
    m_OKButton_Center = &window_style::FrameButton(
        *m_MainContainer, "OKButton_Center", Localization::Get("OK"), ButtonKind::Primary, 0, 220);
    Keep(m_OKButton_Right->OnClick().Subscribe([this](ui::Widget&) { OnOK(); }));
    Keep(m_OKButton_Center->OnClick().Subscribe([this](ui::Widget&) { OnOK(); }));
    Keep(m_CancelButton->OnClick().Subscribe([this](ui::Widget&) { OnCancel(); }));

    m_ClosingTween = &window_style::AddCloseTween(*m_MainContainer, ui::Vec2{0, 0},
                                                  [this] { CloseTweenDone(); });
    window_style::PlayOpenAnimation(*m_MainContainer);
}

float ConfirmationWindow::FrameHeight()
{
    const ui::UiRoot* root = ScreenSystem::GetUICamera();
    const float height = root ? root->VirtualSize().y : 960.0f;
    return std::trunc(height / 4.0f);
}

ui::Widget* ConfirmationWindow::Heading()
{
    return m_HeadingLabel;
}

ui::Widget* ConfirmationWindow::FirstFocus()
{
    // The first answer gets the keyboard focus, so Enter confirms at once.
    if (m_OKButton_Center->IsVisible()) {
        return m_OKButton_Center;
    }
    return m_OKButton_Right;
}

void ConfirmationWindow::Init(const std::string& heading, const std::string& text,
                              bool showCancelButton, GenericCallbackFunc onOKCallback,
                              GenericCallbackFunc onCancelCallback)
{
    m_MainContainer->SetSize({kFrameWidth, FrameHeightFor(text)});
    m_HeadingLabel->SetText(heading);
    m_TextLabel->SetText(text);
    m_OKButton_Right->SetVisible(showCancelButton);
    m_CancelButton->SetVisible(showCancelButton);
    m_OKButton_Center->SetVisible(!showCancelButton);
    m_OnOKCallback = std::move(onOKCallback);
    m_OnCancelCallback = std::move(onCancelCallback);
}

void ConfirmationWindow::OnOK()
{
    // The first answer stands while the window slides out.
    if (IsClosing()) {
        return;
    }
    m_WasCanceled = false;
    CloseWindow();
}

void ConfirmationWindow::OnCancel()
{
    if (IsClosing()) {
        return;
    }
    m_WasCanceled = true;
    CloseWindow();
}

void ConfirmationWindow::OnBack()
{
    if (m_CancelButton != nullptr && m_CancelButton->IsVisible()) {
        OnCancel();
    } else {
        OnOK();
    }
}

bool ConfirmationWindow::IsClosing() const
{
    return m_ClosingTween->IsEnabled();
}

void ConfirmationWindow::CloseWindow()
{
    // A second answer while it slides out changes nothing.
    if (IsClosing()) {
        return;
    }
    window_style::PlayCloseTween(*m_ClosingTween, *m_MainContainer);
}

void ConfirmationWindow::CloseTweenDone()
{
    // Taken first: hiding destroys this window and a callback may open the next one.
    GenericCallbackFunc callback = m_WasCanceled ? m_OnCancelCallback : m_OnOKCallback;
    ScreenSystem::HideConfirmationWindow();
    if (callback) {
        callback();
    }
}

ConfirmationWindow_SaveGame::ConfirmationWindow_SaveGame()
{
    SetName("ConfirmationWindow_SaveGame");
    m_OKButton = m_OKButton_Right;
    m_OKButton_Center->SetVisible(false);
    m_TextLabel->SetVisible(false);
    m_HeadingLabel->SetText(Localization::Get("SaveGame_Heading"));
    m_InputField = &m_MainContainer->Add<TextInputField>("InputField");
    m_InputField->SetAnchor(ui::Anchor::TopStretch());
    m_InputField->SetMargins({34, 0, 34, 0});
    m_InputField->SetPosition({0, 92});
    m_InputField->SetSize({0, 60});
}

void ConfirmationWindow_SaveGame::Init(const std::string& startingText,
                                       std::function<void(const std::string&)> onOK,
                                       GenericCallbackFunc onCancel)
{
    m_MainContainer->SetSize({kFrameWidth, FrameHeight()});
    m_InputField->SetValue(startingText, false);
    m_OnOKCallback = std::move(onOK);
    m_OnCancelCallback = std::move(onCancel);
}

void ConfirmationWindow_SaveGame::CloseTweenDone()
{
    const bool canceled = m_WasCanceled;
    const std::string text = m_InputField->Value();
    auto onOK = m_OnOKCallback;
    auto onCancel = m_OnCancelCallback;
    ScreenSystem::HideConfirmationWindow();
    if (canceled) {
        if (onCancel) {
            onCancel();
        }
    } else if (onOK) {
        onOK(text);
    }
}
