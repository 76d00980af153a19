/*
 * Lists saved files as buttons in a window on the overlay layer and passes the text of the chosen
 * one to a callback. The constructor lays out a row per file and a message row below them, and
 * each button carries its file's index to OnFile. A file is read only when clicked: success
 * destroys the window and then calls back, while failure shows a message and leaves the list open.
 */
#include "ui/windows/ExportFilesWindow.h"

#include "core/Localization.h"
#include "engine/Log.h"
#include "ui/AccessibleWidgets.h"
#include "ui/ScreenSpeech.h"
#include "ui/ScreenSystem.h"
#include "ui/windows/WindowStyle.h"

namespace {
constexpr float kExportFilesFrameWidth = 440.0f;
constexpr float kRowHeight = 56.0f;
constexpr float kFirstRow = 84.0f;
} // namespace

ExportFilesWindow::ExportFilesWindow(std::vector<export_files::ExportFile> files,
                                     ChosenFunc onChosen)
    : GameWindow("ExportFilesWindow"), m_Files(std::move(files)), m_OnChosen(std::move(onChosen))
{
    // A row per file and one for a message (none saved yet, a file that cannot be read).
    const std::size_t rows = m_Files.size() + 1;
    // Two files make three rows: 84 + 3 * 56 + 110 = 362, where the last 110 leave room for
    // Cancel. Rows are counted from m_Files because the parameter has been moved from.
    const float height = kFirstRow + static_cast<float>(rows) * kRowHeight + 110.0f;
    ui::Widget& frame = window_style::Frame(*this, {kExportFilesFrameWidth, height});
    window_style::Heading(frame, Localization::Get("SaveGameFiles_Header"));
    for (std::size_t i = 0; i < m_Files.size(); ++i) {
        ui::Button& button =
            window_style::StyledButton(frame, "FileButton", m_Files[i].when,
                                       window_style::ButtonKind::Secondary, {340, 48}, 22.0f);
        button.Place(ui::Anchor::Top(), {0, kFirstRow + static_cast<float>(i) * kRowHeight},
                     {340, 48});
        button.SetFocusable(true);
        // The index stays valid because m_Files does not change after construction.
        Keep(button.OnClick().Subscribe([this, i](ui::Widget&) { OnFile(i); }));
        m_FileButtons.push_back(&button);
    }
    // Blank while there are files, until OnFile reports a read error here. It is focusable so that
    // FirstFocus has a target when the list is empty.
    m_MessageLabel = &frame.Add<ui::Label>(
        m_Files.empty() ? Localization::Get("SaveGameFiles_None") : "", 22.0f, "MessageLabel");
    m_MessageLabel->Place(ui::Anchor::TopStretch(),
                          {0, kFirstRow + static_cast<float>(m_Files.size()) * kRowHeight},
                          {0, kRowHeight});
    m_MessageLabel->SetMargins({30, 0, 30, 0});
    m_MessageLabel->SetColor(window_style::kDarkText);
    m_MessageLabel->SetFocusable(true);
    m_CancelButton = &window_style::FrameButton(frame, "CancelButton", Localization::Get("Cancel"),
                                                window_style::ButtonKind::Secondary, 0, 200);
    Keep(m_CancelButton->OnClick().Subscribe([this](ui::Widget&) { OnCancel(); }));
    window_style::PlayOpenAnimation(frame);
}

// Returns null when there is no overlay layer, and then onChosen is never called. The
// accessibility layer is set up only if that interface exists.
ExportFilesWindow* ExportFilesWindow::Show(std::vector<export_files::ExportFile> files,
                                           ChosenFunc onChosen)
{
    ui::Widget* overlay = ScreenSystem::GetOverlayLayer();
    if (overlay == nullptr) {
        return nullptr;
    }
    auto& window = overlay->Add<ExportFilesWindow>(std::move(files), std::move(onChosen));
    if (ui::AccessibleInterface::Instance() != nullptr) {
        ui::AccessibleInterface::MakeLayer(window, "", true);
    }
    return &window;
}

ui::Widget* ExportFilesWindow::FirstFocus()
{
    return m_FileButtons.empty() ? static_cast<ui::Widget*>(m_MessageLabel) : m_FileButtons.front();
}

void ExportFilesWindow::OnFile(std::size_t index)
{
    // A second click while the window is going away must not call back twice.
    if (IsDestroying() || index >= m_Files.size()) {
        return;
    }
    std::string error;
    const auto text = export_files::Read(m_Files[index], error);
    if (!text) {
        engine::log::Warning("[Load&Save] {}", error);
        m_MessageLabel->SetText(Localization::Get("SaveGameFiles_ReadError"));
        screen_speech::Say(m_MessageLabel->Text());
        return;
    }
    // Copied before Destroy() because the member belongs to the window. The callback runs last, so
    // it finds this window already on its way out.
    ChosenFunc chosen = m_OnChosen;
    Destroy();
    if (chosen) {
        chosen(*text);
    }
}

// The callback is not called, so the caller's text stays as it was.
void ExportFilesWindow::OnCancel()
{
    Destroy();
}
