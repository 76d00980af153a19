#pragma once
// The saves kept as files, newest first, one button each; choosing one hands its text to the
// import window. Lies over the import window and goes when a file is chosen or it is cancelled.
#include "persistence/ExportFiles.h"
#include "ui/GameWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {
class Button;
class Label;
} // namespace ui

class ExportFilesWindow : public GameWindow {
public:
    using ChosenFunc = std::function<void(const std::string& text)>;

    ExportFilesWindow(std::vector<export_files::ExportFile> files, ChosenFunc onChosen);

    // Opens it on the overlay layer as a modal window of its own.
    static ExportFilesWindow* Show(std::vector<export_files::ExportFile> files,
                                   ChosenFunc onChosen);

    void OnFile(std::size_t index);
    void OnCancel();
    void OnBack() override { OnCancel(); }

    std::vector<ui::Button*> m_FileButtons;
    ui::Button* m_CancelButton = nullptr;
    ui::Label* m_MessageLabel = nullptr;

protected:
    ui::Widget* FirstFocus() override;

private:
    std::vector<export_files::ExportFile> m_Files;
    ChosenFunc m_OnChosen;
};
