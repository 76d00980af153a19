/*
 * Asks the player a question, or takes or shows save text, and reports the answer once the window
 * has slid out. BuildFrame makes the frame, the buttons and the closing tween for both classes;
 * Init then fills in texts and callbacks. OnOK and OnCancel only record the answer in
 * m_WasCanceled and start the tween, whose end calls CloseTweenDone, where the window is hidden
 * and the matching callback runs. While the tween is enabled, further answers are ignored. The
 * save variant adds a text field with copy and file buttons, and ShowAsExport switches it from
 * importing to exporting.
 */
#include "ui/windows/ConfirmationWindow.h"

#include "core/Localization.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Services.h"
#include "persistence/ExportFiles.h"
#include "ui/ScreenSpeech.h"
#include "ui/toolkit/Markup.h"
#include "ui/toolkit/TextLayout.h"
#include "ui/toolkit/UiRoot.h"
#include "ui/toolkit/WidgetTweens.h"
#include "ui/windows/BuyLocationWindow.h"
#include "ui/windows/ExportFilesWindow.h"
#include "ui/windows/TextInputField.h"
#include "ui/windows/WindowStyle.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kConfirmationFrameWidth = 480.0f;
// The body's margins inside the frame (window_style::Body) and its font size.
constexpr float kBodyMarginsX = 34.0f + 34.0f;
constexpr float kBodyMarginsY = 80.0f + 96.0f;
constexpr float kBodyFontSize = 26.0f;

// A text longer than the usual question grows the frame rather than running over the heading
// and buttons. Measured before any draw, with a generous average glyph width.
float FrameHeightFor(const std::string& text)
{
    // The width left for text is 480 - 68 = 412 and a character counts as 26 * 0.6 = 15.6, so
    // about 26 fit on a line. size() counts bytes, so a character stored in several bytes counts
    // several times and the estimate leans towards more lines.
    const auto lines = ui::WrapRuns(
        ui::ParseMarkup(text), kConfirmationFrameWidth - kBodyMarginsX, [](std::string_view piece) {
            return static_cast<float>(piece.size()) * kBodyFontSize * 0.6f;
        });
    // A line takes 26 * 1.3 = 33.8 units on top of the 176 for margins. Against a FrameHeight() of
    // 240, one line needs 210 and leaves the frame as it is, while three need 277.4, rounded up to
    // 278, and stretch it.
    const float needed = kBodyMarginsY + static_cast<float>(lines.size()) * kBodyFontSize * 1.3f;
    return std::max(ConfirmationWindow::FrameHeight(), std::ceil(needed));
}
} // namespace

ConfirmationWindow::ConfirmationWindow() : GameWindow("ConfirmationWindow")
{
    BuildFrame();
}

// Runs from the base constructor, so the save variant finds these parts built when its own
// constructor body starts. Both OK buttons share one handler; the visibility set later decides
// which of them the player sees.
void ConfirmationWindow::BuildFrame()
{
    using window_style::ButtonKind;
    m_MainContainer = &window_style::Frame(*this, {kConfirmationFrameWidth, FrameHeight()});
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

    // The tween ends after construction, so this virtual call reaches the save variant's override
    // and with it that class's own callbacks.
    m_ClosingTween = &window_style::AddCloseTween(*m_MainContainer, ui::Vec2{0, 0},
                                                  [this] { CloseTweenDone(); });
    window_style::PlayOpenAnimation(*m_MainContainer);
}

float ConfirmationWindow::FrameHeight()
{
    const ui::UiRoot* root = ScreenSystem::GetUICamera();
    // Without a UI root the height falls back to 960, which gives 240. A height of 1083 gives
    // 270.75, cut to 270.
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

ui::Widget* ConfirmationWindow::Message()
{
    return m_TextLabel;
}

void ConfirmationWindow::Init(const std::string& heading, const std::string& text,
                              bool showCancelButton, GenericCallbackFunc onOKCallback,
                              GenericCallbackFunc onCancelCallback)
{
    m_MainContainer->SetSize({kConfirmationFrameWidth, FrameHeightFor(text)});
    m_HeadingLabel->SetText(heading);
    m_TextLabel->SetText(text);
    // Either Cancel with the right OK, or the centred OK alone. FirstFocus and OnBack read these
    // visibilities to tell the two layouts apart, so they have to change together.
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
    // CloseWindow has the same check, but it would come too late here: with Back pressed just
    // after OK, m_WasCanceled would already have turned true and the cancel callback would run
    // instead.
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

// The closing tween doubles as the closing flag, so it has to stay disabled until PlayCloseTween
// starts it; otherwise every answer would be ignored.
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
    // The answer must be in m_WasCanceled before the slide ends. It starts out false, so a direct
    // call without an answer counts as OK.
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
    m_InputField->SetPosition({0, 80});
    m_InputField->SetSize({0, 56});
    m_InputField->SetAccessibleText(Localization::Get("SaveGame_TextField"));
    m_CopyButton = &window_style::FrameButton(*m_MainContainer, "CopyButton",
                                              Localization::Get("SaveGameExport_Copy"),
                                              window_style::ButtonKind::Secondary, -105);
    m_CopyButton->SetVisible(false);
    Keep(m_CopyButton->OnClick().Subscribe([this](ui::Widget&) { OnCopy(); }));
    m_FileButton = &window_style::FrameButton(*m_MainContainer, "FileButton",
                                              Localization::Get("SaveGameImport_FromFile"),
                                              window_style::ButtonKind::Secondary, 0);
    Keep(m_FileButton->OnClick().Subscribe([this](ui::Widget&) { OnFileButton(); }));
    // Three answers side by side; the file one only where the game keeps a data folder.
    for (auto [button, x] : {std::pair{m_CancelButton, -158.0f}, std::pair{m_CopyButton, -158.0f},
                             std::pair{m_FileButton, 0.0f}, std::pair{m_OKButton, 158.0f}}) {
        // Buttons 148 wide with centres 158 apart leave a gap of 10. Cancel and Copy share the
        // left place because only one of them is shown at a time: Cancel when importing, Copy when
        // exporting.
        button->SetSize({148, 70});
        button->SetPosition({x, button->Position().y});
        if (ui::Label* label = button->GetLabel()) {
            label->SetFontSize(18.0f);
            label->SetMargins({8, 0, 8, 4});
        }
    }
    m_FileButton->SetVisible(DataFolder().has_value());
}

std::optional<std::filesystem::path> ConfirmationWindow_SaveGame::DataFolder()
{
    const auto& file = engine::PreferenceStore::Instance().File();
    if (!file) {
        return std::nullopt;
    }
    return file->parent_path();
}

void ConfirmationWindow_SaveGame::OnFileButton()
{
    const auto folder = DataFolder();
    if (!folder || IsClosing()) {
        return;
    }
    if (!m_Exporting) {
        // The file list is a separate window and may still be open when this one is gone. The
        // handle is therefore looked up again when a file is chosen, and a null result drops the
        // text.
        ui::WidgetHandle<> self = Handle();
        ExportFilesWindow::Show(
            export_files::List(*folder), [self](const std::string& text) mutable {
                if (auto* window = dynamic_cast<ConfirmationWindow_SaveGame*>(self.Get())) {
                    window->m_InputField->SetValue(text);
                    // Moves on to OK once the text is filled in; the import itself still waits for
                    // the player's answer.
                    screen_speech::Select(*window->m_OKButton);
                }
            });
        return;
    }
    std::string error;
    const auto now = engine::Clock::UtcNow();
    // Success and failure both replace the note under the field, and the window stays open, so the
    // player can try again or copy the text instead.
    if (!export_files::Write(*folder, m_InputField->Value(), now, error)) {
        engine::log::Error("[Load&Save] {}", error);
        m_TextLabel->SetText(Localization::Get("SaveGameExport_FileError"));
    } else {
        // The date shown is read back from the newest file in the folder, which is the one just
        // written. An empty list leaves the date blank.
        const auto files = export_files::List(*folder, 1);
        m_TextLabel->SetText(purchase_window::Fill("SaveGameExport_SavedToFile_XX",
                                                   files.empty() ? "" : files.front().when));
    }
    screen_speech::Say(m_TextLabel->Text());
}

ui::Widget* ConfirmationWindow_SaveGame::FirstFocus()
{
    // Importing starts in the text; exporting on the copy button.
    return m_CopyButton->IsVisible() ? static_cast<ui::Widget*>(m_CopyButton) : m_InputField;
}

// Call after Init, which would set the frame back to its smaller height.
void ConfirmationWindow_SaveGame::ShowAsExport(const std::string& heading, const std::string& note)
{
    m_MainContainer->SetSize({kConfirmationFrameWidth, window_style::ScreenHeightShare(2.5f)});
    m_HeadingLabel->SetText(heading);
    m_TextLabel->SetText(note);
    // The field starts at 80 and is 56 high, so it ends at 136; the top margin of 148 puts the
    // note 12 below it.
    m_TextLabel->SetMargins({34, 148, 34, 96});
    m_TextLabel->SetFontSize(22.0f);
    m_TextLabel->SetVisible(true);
    // With Cancel hidden, OnBack answers OK.
    m_CancelButton->SetVisible(false);
    m_CopyButton->SetVisible(true);
    m_Exporting = true;
    if (ui::Label* label = m_FileButton->GetLabel()) {
        label->SetText(Localization::Get("SaveGameExport_SaveToFile"));
    }
}

void ConfirmationWindow_SaveGame::OnCopy()
{
    // Only a copy that succeeded is announced, and the window stays open either way.
    if (engine::Services::GetClipboard().SetText(m_InputField->Value())) {
        screen_speech::Say(Localization::Get("SaveGameExport_Copied"));
    }
}

// Hides the base Init rather than overriding it, since the OK callback here takes the text. Both
// callbacks go into this class's own members, which share their names with the base's and leave
// those empty.
void ConfirmationWindow_SaveGame::Init(const std::string& startingText,
                                       std::function<void(const std::string&)> onOK,
                                       GenericCallbackFunc onCancel)
{
    m_MainContainer->SetSize({kConfirmationFrameWidth, FrameHeight()});
    m_InputField->SetValue(startingText, false);
    m_OnOKCallback = std::move(onOK);
    m_OnCancelCallback = std::move(onCancel);
}

void ConfirmationWindow_SaveGame::CloseTweenDone()
{
    const bool canceled = m_WasCanceled;
    // The field goes with the window, so its text is copied along with the answer and callbacks
    // before hiding.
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
