// The options menu's save buttons: the export text shown and put on the clipboard, a pasted
// text imported, and the save an import replaced brought back. Import and restore are player
// actions; the menu only tells the player how they went.
#include "core/Localization.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "persistence/SaveGame.h"
#include "simulation/Gameplay.h"
#include "ui/GameActions.h"
#include "ui/ScreenSpeech.h"
#include "ui/screens/options/OptionsMenuWindow.h"
#include "ui/windows/ConfirmationWindow.h"
#include "ui/windows/WindowInit.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// A result window with OK only, its heading and text also spoken.
void ShowResult(const std::string& headingKey, const std::string& text)
{
    const std::string heading = Localization::Get(headingKey);
    ScreenSystem::ShowConfirmationWindow(heading, text, false, nullptr, nullptr);
    screen_speech::Say(heading + ". " + text);
}

} // namespace

std::string OptionsMenuWindow::ImportRefusalText(const std::string& message)
{
    // The refusals name what was wrong in the game's log language; the player reads it in theirs.
    static const std::array<std::pair<std::string_view, const char*>, 3> kReasons{{
        {"Not a valid save game.", "SaveGameImport_Reason_Empty"},
        {"Not a valid save game. Checksum error.", "SaveGameImport_Reason_NoChecksum"},
        {"Not a valid save game, invalid checksum.", "SaveGameImport_Reason_Checksum"},
    }};
    for (const auto& [text, key] : kReasons) {
        if (message == text) {
            return Localization::Get(key);
        }
    }
    return Localization::Get("SaveGameImport_Reason_Damaged");
}

void OptionsMenuWindow::OnExportSaveButton()
{
    Gameplay* game = Gameplay::Instance();
    if (game == nullptr || SaveGame::saveGame == nullptr) {
        return;
    }
    // The text carries the game as it stands now, not as the last autosave left it.
    game->SaveGame_Full();
    const std::string text = SaveGame::saveGame->SaveToExportString();
    engine::Services::GetClipboard().SetText(text);
    ScreenSystem::ShowConfirmationWindow_SaveGame(text, nullptr, nullptr);
    if (ScreenSystem* system = ScreenSystem::Instance()) {
        if (auto* window =
                FindWindowPart<ConfirmationWindow_SaveGame>(system->m_ConfirmationWindow.Get())) {
            window->ShowAsExport(Localization::Get("SaveGameExport_Header"),
                                 Localization::Get("SaveGameExport_Text"));
        }
    }
}

void OptionsMenuWindow::OnImportSaveButton()
{
    const std::string pasted = engine::Services::GetClipboard().GetText();
    ScreenSystem::ShowConfirmationWindow_SaveGame(
        pasted, [](const std::string& text) { TriggerLoadFromString(text); }, nullptr);
}

void OptionsMenuWindow::TriggerLoadFromString(const std::string& loadString)
{
    const auto outcome = game_actions::Perform(actions::ImportSave{loadString});
    if (!outcome) {
        return;
    }
    if (outcome->Refused()) {
        const std::string& message = outcome->Refused()->message;
        engine::log::Warning("[Load&Save] Error importing save game: {}", message);
        ShowResult("SaveGameImport_ResultHeader",
                   Localization::Get("SaveGameImport_Fail") + " " + ImportRefusalText(message));
        return;
    }
    if (SaveGame::saveGame != nullptr) {
        engine::log::Info("[Load&Save] Import successful. Gem Count {}",
                          SaveGame::saveGame->playerData_HighFrequency.m_Gems);
    }
    // The game has gone back to its title and is continued from the imported records.
    ShowResult("SaveGameImport_ResultHeader", Localization::Get("SaveGameImport_Success"));
}

void OptionsMenuWindow::OnRestoreSaveButton()
{
    ScreenSystem::ShowConfirmationWindow(
        Localization::Get("RestoreSave_Header"), Localization::Get("RestoreSave_Text"), true,
        [] {
            const auto outcome = game_actions::Perform(actions::RestoreReplacedSave{});
            if (!outcome) {
                return;
            }
            if (outcome->Refused()) {
                ShowResult("RestoreSave_Header", Localization::Get("RestoreSave_Nothing"));
                return;
            }
            ShowResult("RestoreSave_Header", Localization::Get("RestoreSave_Done"));
        },
        nullptr);
}
